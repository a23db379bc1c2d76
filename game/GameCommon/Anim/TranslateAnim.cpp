#include "GameCommon/Anim/TranslateAnim.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

using namespace engine;

HOP_REGISTER(TranslateAnim)

bool TranslateAnim::isRigidBody() const {
    return false;
}

void TranslateAnim::SetIsRigidBody(bool value) {
    if (value == isRigidBody())
        return;
}

void TranslateAnim::AddMomentaryForce(Force force) {
    m_VelocityList.emplace_back(force.dir.Normalized(), force.power / m, force.atten);
    arrived = false;
}

void TranslateAnim::AddVelValueForOneFrame(std::vector<Velocity>& forward, float f) {
    for (Velocity& v : forward)
        v.tempValue = f;
}

void TranslateAnim::OnCreate() {}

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
        m_MomentaryMoveVec.push_back(v.dir * (v.v + v.tempValue));
        v.tempValue = 0;
        v.Atten();
    }
    std::erase_if(m_VelocityList, [](const Velocity& v) { return v.v <= 0; });
    if (m_MomentaryMoveVec.empty())
        return;
    Vec3 s;
    while (!m_MomentaryMoveVec.empty()) {
        s += m_MomentaryMoveVec.front();
        m_MomentaryMoveVec.pop_front();
    }
    GetTransform().SetPosition(GetTransform().Position() + s * fixedStep);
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
