/*
 * Rotate makes the body kinematic and starts the turning, which OnFrame carries out; Release lets
 * go at once or leaves a request that OnFrame fulfils when the ball's direction suits. Both ways
 * end in DoRelease, which hands the body back to physics.
 */
#include "GameScene/Battle/Core/SwingEntity.h"

#include <cmath>

#include "GameScene/Battle/Core/BallEntity.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/RigidBody.h"

HOP_REGISTER(SwingEntity)

void SwingEntity::Reflect(engine::FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("rigid", rigid);
    v.Field("rotateSpeed", rotateSpeed);
    v.Field("addSpeedPerSecond", addSpeedPerSecond);
    v.Field("maxRotateSpeed", maxRotateSpeed);
    v.Field("power", power);
    v.Field("minDirFactor", minDirFactor);
}

void SwingEntity::OnCreate() {
    m_Ball = Owner()->GetInDescendants<BallEntity>(true);
}
void SwingEntity::OnFirstFrame() {
    m_CurSpeed = rotateSpeed;
}

void SwingEntity::Rotate() {
    BallEntity* ball = m_Ball.Get();
    if (!ball || !ball->gaming())
        return;
    m_Rotating = true;
    if (engine::RigidBody* r = rigid.Get())
        r->SetKinematic(true);
    // A new turn cancels a release that is still pending.
    m_ToRelease = false;
    m_LastAddSpeedTime = static_cast<float>(engine::Time::Now());
}

void SwingEntity::Release() {
    BallEntity* ball = m_Ball.Get();
    if (ball && ball->dir().z > 0)
        DoRelease();
    else
        m_ToRelease = true;
    // The speed resets even if the release is pending, so the swing turns on at its starting speed
    // until then.
    m_CurSpeed = rotateSpeed;
}

void SwingEntity::OnFrame() {
    BallEntity* ball = m_Ball.Get();
    if (m_Rotating) {
        // The angle is applied per frame and is not scaled by frame time.
        GetTransform().Rotate(engine::Vec3::Left(), m_CurSpeed);
        if (!ball || !ball->gaming())
            m_Rotating = false;
        float now = static_cast<float>(engine::Time::Now());
        // After each full second the speed grows by addSpeedPerSecond: 1, 1.5, 2 with the
        // defaults.
        if (now - m_LastAddSpeedTime >= 1.f) {
            m_LastAddSpeedTime = now;
            m_CurSpeed += addSpeedPerSecond;
        }
    }
    if (m_ToRelease && ball) {
        engine::Vec3 d = ball->dir();
        // A pending release needs a mostly forward direction: at factor 1.5, a y of 0.4 needs z
        // above 0.6.
        if (d.z > std::fabs(d.y) * minDirFactor) {
            m_ToRelease = false;
            DoRelease();
        }
    }
}

void SwingEntity::DoRelease() {
    m_Rotating = false;
    engine::RigidBody* r = rigid.Get();
    if (!r)
        return;
    // Kinematic mode must end first, because a kinematic body does not respond to impulses.
    r->SetKinematic(false);
    if (BallEntity* ball = m_Ball.Get())
        r->AddImpulse(ball->moveVec() * power);
}
