#pragma once
// Turns its object by a list of decaying angular velocities, one per push, stepped in the physics step.
// Imposes a physics step of 1/60 s while it lives and turns only while that step is in force.
#include <deque>
#include <vector>

#include "GameCommon/Anim/RotateForce.h"
#include "GameCommon/Anim/RotateVelocity.h"
#include "engine/core/Component.h"

class RotateAnim : public engine::Component {
    HOP_COMPONENT(RotateAnim, engine::Component)
  public:
    static constexpr float UseFixedDeltaTime = 0.01666666753590107f;
    static constexpr float MaxFixedDeltaTime = 0.016766667f;

    bool StopAnim = false;
    float originalFixedDeltaTime = 0.02f;
    float vAtten = 1;
    float m = 1;

    void AddMomentaryForce(RotateForce force);
    const std::vector<RotateVelocity>& velocityList() const { return m_VelocityList; }

    void OnFirstFrame() override;
    void OnPhysicsStep() override;
    void OnDestroyed() override;
    void Reflect(engine::FieldVisitor& v) override;

  private:
    void Stop();

    std::vector<RotateVelocity> m_VelocityList;
    std::deque<engine::Vec3> m_MomentaryRotateVec;
};
