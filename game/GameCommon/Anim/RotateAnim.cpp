/*
 * Adds up pushes as separate angular velocities and spends them in the physics step, each turning
 * the object and then losing vAtten. A push clears StopAnim, which otherwise holds the stepping
 * back.
 */
#include "GameCommon/Anim/RotateAnim.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

using namespace engine;

HOP_REGISTER(RotateAnim)

void RotateAnim::AddMomentaryForce(RotateForce force) {
    m_VelocityList.emplace_back(force.axis, force.power / m);
    StopAnim = false;
}

void RotateAnim::Stop() {
    m_VelocityList.clear();
    StopAnim = true;
}

void RotateAnim::OnFirstFrame() {
    originalFixedDeltaTime = Time::FixedStep();
    Time::SetFixedStep(UseFixedDeltaTime);
    StopAnim = true;
}

void RotateAnim::OnPhysicsStep() {
    const float fixedStep = Time::FixedStep();
    if (StopAnim || fixedStep > MaxFixedDeltaTime)
        return;
    for (RotateVelocity& v : m_VelocityList) {
        // With v 3 and vAtten 1 the entry turns by 3/60, 2/60 and 1/60 rad, then is erased at
        // zero.
        m_MomentaryRotateVec.push_back(v.axis * (v.v * fixedStep));
        v.Atten(vAtten);
    }
    std::erase_if(m_VelocityList, [](const RotateVelocity& v) { return v.v <= 0; });
    // Each entry turns the object by its own small rotation, one after the other.
    while (!m_MomentaryRotateVec.empty()) {
        Vec3 r = m_MomentaryRotateVec.front();
        m_MomentaryRotateVec.pop_front();
        // The vector's length is the angle in radians; 57.29578 makes it degrees.
        GetTransform().Rotate(r.Normalized(), r.Magnitude() * 57.29578f, false);
    }
}

void RotateAnim::OnDestroyed() {
    // Before the first frame no step was saved to put back.
    if (HasStarted())
        Time::SetFixedStep(originalFixedDeltaTime);
}

void RotateAnim::Reflect(FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("vAtten", vAtten);
    v.Field("m", m);
}
