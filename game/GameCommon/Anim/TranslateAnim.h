#pragma once
// Moves its object by a list of decaying linear velocities, one per push, stepped in the physics step:
// through its rigid body when it has one, else by moving the transform. Imposes a physics step of 1/60 s
// while it lives and moves only while that step is in force.
#include <deque>
#include <vector>

#include "GameCommon/Anim/Force.h"
#include "GameCommon/Anim/Velocity.h"
#include "engine/core/Component.h"
#include "engine/physics/RigidBody.h"

class TranslateAnim : public engine::Component {
    HOP_COMPONENT(TranslateAnim, engine::Component)
  public:
    static constexpr float UseFixedDeltaTime = 0.01666666753590107f;
    // The longest physics step in which the component still moves (1/60 s + 0.0001 s).
    static constexpr float MaxFixedDeltaTime = 0.016766667f;

    float curAnimBeginTime = 0;
    bool arrived = false;
    float originalFixedDeltaTime = 0.02f;
    float m = 1;
    float step = 0.001f;

    // Whether a rigid body is held; setting true adds one to the object, false destroys the held one.
    bool isRigidBody() const { return static_cast<bool>(m_RigidBody); }
    void SetIsRigidBody(bool value);
    std::vector<Velocity>& velocityList() { return m_VelocityList; }

    void AddMomentaryForce(Force force);
    void AddVelValueForOneFrame(std::vector<Velocity>& forward, float f);
    void ClearVelocity() { m_VelocityList.clear(); }

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnPhysicsStep() override;
    void OnDestroyed() override;
    void Reflect(engine::FieldVisitor& v) override;

  private:
    engine::Ref<engine::RigidBody> m_RigidBody;
    std::vector<Velocity> m_VelocityList;
    std::deque<engine::Vec3> m_MomentaryMoveVec;
};
