/*
 * Keeps a short history of the ball's movement directions and blends it into a release direction,
 * while separate calls turn the arm. OnFrame() fills the history, dir() reads it and ResetList()
 * empties it, so dir() has to be read before a reset. Roat() advances the arm once per call, with
 * a speed that ramps up until the first swing is over.
 */
#include "GameScene/Battle/Core/NorSwingControl.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

HOP_REGISTER(NorSwingControl)

void NorSwingControl::Reflect(engine::FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("MaxSpeed", MaxSpeed);
    v.Field("Speed", Speed);
    v.Field("a", a);
    v.Field("momentume", momentume);
    v.Field("forwardVecFactor", forwardVecFactor);
    v.Field("m_Ball", m_Ball);
    v.Field("_ibochin", _ibochin);
    v.Field("SartPoint", SartPoint);
    v.Field("IsFirst", IsFirst);
}

void NorSwingControl::OnFrame() {
    if (engine::SceneObject* ball = m_Ball.Get()) {
        engine::Vec3 p = ball->GetTransform().Position();
        m_Dir = (p - m_OldBallPos).Normalized();
        m_OldBallPos = p;
        RecordDirection(m_Dir);
    }
    engine::Vec3 root = GetTransform().Position();
    // The arm is held in the plane x = 0, so sideways drift of the root is taken out every frame.
    if (root.x != 0)
        GetTransform().SetPosition(engine::Vec3(0, root.y, root.z));
}

void NorSwingControl::RecordDirection(engine::Vec3 d) {
    // Only the last five frames are ever read; keeping more would grow for as long as the level waits.
    if (m_FramPos.size() >= kTrackedFrames)
        m_FramPos.erase(m_FramPos.begin());
    m_FramPos.push_back(d);
}

engine::Vec3 NorSwingControl::dir() {
    const size_t n = m_FramPos.size();
    engine::Vec3 s;
    // The newest direction gets momentume to the power 1 and the oldest to the power n. With 0.5
    // and five frames the weights run from 0.5 down to 0.03125, so the latest movement dominates.
    for (size_t j = 0; j < n; ++j)
        s += m_FramPos[j] * std::pow(momentume, static_cast<float>(n - j));
    s = s.Normalized();
    // With the default factor 0.3, a movement straight up (0, 1, 0) becomes (0, 0.7, 0.3) before
    // it is normalised.
    engine::Vec3 r = s * (1 - forwardVecFactor) + engine::Vec3::Forward() * forwardVecFactor;
    return r.Normalized();
}

void NorSwingControl::Roat() {
    if (IsFirst) {
        timer += engine::Time::Delta();
        // With MaxSpeed 7 the ramp ends after about 2.33 s of turning. Once IsFirst is false,
        // timer0() no longer slows anything and swings start at full speed.
        Speed = 3 * timer;
        if (Speed >= MaxSpeed) {
            IsFirst = false;
            Speed = MaxSpeed;
        }
    } else {
        Speed = MaxSpeed;
    }
    GetTransform().Rotate(engine::Vec3::Right(), Speed);
}

void NorSwingControl::InstanPre(const TemplateObject& pre) {
    engine::SceneObject* start = SartPoint.Get();
    if (!pre || !start)
        return;
    if (engine::SceneObject* fx =
            pre.InstantiateAt(start->GetTransform().Position(), engine::Quat::Identity()))
        GetScene().DestroyAfter(fx, 1.f);
}

void NorSwingControl::InStanceRotationEffect(const TemplateObject& pre) {
    // One effect exists at a time: further calls do nothing until DestroyRotationEffect() has
    // cleared the Ref.
    if (_rotationEffect)
        return;
    engine::SceneObject* ball = m_Ball.Get();
    if (!pre || !ball)
        return;
    engine::SceneObject* fx = pre.InstantiateAt(ball->GetTransform().Position(), engine::Quat::Identity());
    if (!fx)
        return;
    fx->GetTransform().SetParent(&ball->GetTransform(), true);
    _rotationEffect = fx;
}

void NorSwingControl::DestroyRotationEffect() {
    if (engine::SceneObject* fx = _rotationEffect.Get())
        GetScene().DestroyNow(fx);
    _rotationEffect.Reset();
}

void NorSwingControl::Synchronous() {
    engine::SceneObject* start = SartPoint.Get();
    if (!start)
        return;
    engine::Vec3 p = start->GetTransform().Position();
    engine::Quat q = start->GetTransform().Rotation();
    // The offsets are added in world axes, so the start point's rotation turns both objects but
    // does not carry them around it.
    if (engine::SceneObject* b = m_Ball.Get())
        b->GetTransform().SetPositionAndRotation(p + engine::Vec3(0, 1.13f, 0), q);
    if (engine::SceneObject* i = _ibochin.Get())
        i->GetTransform().SetPositionAndRotation(p + engine::Vec3(0, 1.13f, 1.137f), q);
}
