#pragma once
// A rope: a chain of small rigid segments joined end to end, hanging from `anchor` (a rigid body, or the
// rope's own position when unset) down to the rope end `end` (a rigid body). The chain is laid out straight
// between the two at the first physics step after the rope and both bodies are active, so the end can be
// placed while the rig is inactive and then flies and trails with the velocity and impulses given to it; the
// end never gets farther from the anchor than the rope's laid-out length.
#include <vector>

#include "engine/core/Component.h"

class btRigidBody;
class btTypedConstraint;
class btCollisionShape;

namespace engine {

class PhysicsWorld;
class RigidBody;

class Rope : public Component {
    HOP_COMPONENT(Rope, Component)
  public:
    Ref<RigidBody> anchor;
    Ref<RigidBody> end;
    int segmentCount = 8;
    float segmentRadius = 0.02f;
    float segmentMass = 0.02f;

    ~Rope() override;
    // World points from the anchor through the segments to the end, for drawing; empty until laid out.
    const std::vector<Vec3>& Points() const { return m_Points; }
    bool IsLaidOut() const { return !m_Segments.empty(); }
    // Length of the chain as laid out.
    float Length() const { return m_Length; }

    void OnEnabled() override;
    void OnDisabled() override;
    void Reflect(FieldVisitor& v) override;

  private:
    friend class PhysicsWorld;
    friend class PhysicsBuilder; // forgets a body that leaves
    void Prepare(PhysicsWorld& world);
    void ReadPoints();
    // Holds the end within the rope's length of the anchor: a light chain alone stretches under a heavy end.
    void Tether();
    void Teardown();
    void ForgetBody(RigidBody& b);

    PhysicsWorld* m_World = nullptr;
    std::vector<btRigidBody*> m_Segments;
    std::vector<btTypedConstraint*> m_Joints;
    btCollisionShape* m_SegmentShape = nullptr;
    btRigidBody* m_AnchorBody = nullptr;
    btRigidBody* m_EndBody = nullptr;
    std::vector<Vec3> m_Points;
    float m_Length = 0;
    Vec3 m_AnchorPoint; // where the chain hangs from when there is no anchor body
};

} // namespace engine
