/*
 * Sums the live push velocities in each physics step and applies the total once, either as the
 * body's velocity or as a shift of the transform. A push adds an entry and clears arrived, which
 * gates the stepping.
 */
#include "GameCommon/Anim/TranslateAnim.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"

using namespace engine;

HOP_REGISTER(TranslateAnim)

void TranslateAnim::SetIsRigidBody(bool value) {
    if (value == isRigidBody())
        return;
    if (value) {
        m_RigidBody = Owner()->Add<RigidBody>();
    } else {
        GetScene().Destroy(m_RigidBody.Get());
        m_RigidBody.Reset();
    }
}

void TranslateAnim::AddMomentaryForce(Force force) {
    // Only the direction of dir counts, as it is normalized; power 6 with m 2 gives speed 3.
    m_VelocityList.emplace_back(force.dir.Normalized(), force.power / m, force.atten);
    arrived = false;
}

// The extra speed lasts for one step: OnPhysicsStep adds it and then sets it back to zero.
void TranslateAnim::AddVelValueForOneFrame(std::vector<Velocity>& forward, float f) {
    for (Velocity& v : forward)
        v.tempValue = f;
}

void TranslateAnim::OnCreate() {
    m_RigidBody = Get<RigidBody>();
}

void TranslateAnim::OnFirstFrame() {
    originalFixedDeltaTime = Time::FixedStep();
    Time::SetFixedStep(UseFixedDeltaTime);
    arrived = true;
}

void TranslateAnim::OnPhysicsStep() {
    if (arrived)
        return;
    const float fixedStep = Time::FixedStep();
    if (fixedStep > MaxFixedDeltaTime) {
        curAnimBeginTime = static_cast<float>(Time::RealSinceStart());
        return;
    }
    for (Velocity& v : m_VelocityList) {
        // The speed is used before it decays, so a push acts at full strength in its first step.
        m_MomentaryMoveVec.push_back(v.dir * (v.v + v.tempValue));
        v.tempValue = 0;
        v.Atten();
    }
    std::erase_if(m_VelocityList, [](const Velocity& v) { return v.v <= 0; });
    // With no push left the body is not touched and keeps the velocity it has.
    if (m_MomentaryMoveVec.empty())
        return;
    Vec3 s;
    while (!m_MomentaryMoveVec.empty()) {
        s += m_MomentaryMoveVec.front();
        m_MomentaryMoveVec.pop_front();
    }
    if (RigidBody* body = m_RigidBody.Get()) {
        // An upward push replaces the vertical velocity and a downward one adds to it; otherwise gravity and
        // collisions keep their hold on it. The horizontal velocity is always replaced.
        const float vy = body->Velocity().y;
        // With vy -3, a push of 2 gives 2, a push of -1 gives -4, and none leaves -3.
        const float y = s.y > 0.00001f ? s.y : (s.y < -0.00001f ? vy + s.y : vy);
        body->SetVelocity({s.x, y, s.z});
    } else {
        // Without a body the speed must be scaled by the step to become a distance.
        GetTransform().SetPosition(GetTransform().Position() + s * fixedStep);
    }
}

void TranslateAnim::OnDestroyed() {
    // Only a component that imposed its step puts the one it found back.
    if (HasStarted())
        Time::SetFixedStep(originalFixedDeltaTime);
}

void TranslateAnim::Reflect(FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("m", m);
    v.Field("step", step);
}
