#pragma once
// A rigid body: makes its object (and the colliders on it and its descendants that have no nearer body) move
// under physics. Dynamic bodies write their pose back to the transform after each step; kinematic bodies
// follow their transform. Impulses and forces are queued and applied at the start of the next physics step,
// after any velocity written in the meantime. The physics world keeps the body's Bullet object and its list
// of colliders in a record of its own; the body holds its settings and the handle of that record.
#include "engine/core/Component.h"
#include "engine/physics/PhysicsId.h"

class btRigidBody;

namespace engine {

class PhysicsWorld;

class RigidBody : public Component {
    HOP_COMPONENT(RigidBody, Component)
  public:
    ~RigidBody() override;

    float Mass() const { return m_Mass; }
    void SetMass(float mass);
    float Drag() const { return m_Drag; }
    void SetDrag(float drag);
    float AngularDrag() const { return m_AngularDrag; }
    void SetAngularDrag(float drag);
    bool UseGravity() const { return m_UseGravity; }
    void SetUseGravity(bool use);
    // Switching takes effect at once: to dynamic wakes the body, to kinematic stops it where it is.
    bool IsKinematic() const { return m_IsKinematic; }
    void SetKinematic(bool kinematic);

    Vec3 Velocity() const;
    void SetVelocity(Vec3 v);
    Vec3 AngularVelocity() const; // radians per second
    void SetAngularVelocity(Vec3 w);
    // A momentum change, applied at the next physics step.
    void AddImpulse(Vec3 impulse);
    // A force acting during the next physics step.
    void AddForce(Vec3 force);
    void AddTorqueImpulse(Vec3 angularImpulse);
    void WakeUp();
    void Sleep();
    bool IsSleeping() const;
    // World position of the centre of mass.
    Vec3 Position() const;

    // Per-axis locks, in world axes. FreezeAll locks every position and rotation.
    bool FreezePosition(int axis) const { return m_FreezePos[Axis(axis)]; }
    bool FreezeRotation(int axis) const { return m_FreezeRot[Axis(axis)]; }
    void SetFreezePosition(int axis, bool freeze);
    void SetFreezeRotation(int axis, bool freeze);
    void FreezeAll();
    void UnfreezeAll();

    void OnEnabled() override;
    void OnDisabled() override;
    void Reflect(FieldVisitor& v) override;

  private:
    friend class PhysicsWorld;    // reads m_Queued
    friend struct PhysicsRecords; // reads the velocities set; writes m_Handle alone
    friend class Rope;
    btRigidBody* BulletBody() const; // null while not in a world
    void Queue(Vec3 impulse, Vec3 force, Vec3 angularImpulse);
    static int Axis(int a) { return a < 0 ? 0 : (a > 2 ? 2 : a); }
    void Validate();

    float m_Mass = 1.f;
    float m_Drag = 0.f;
    float m_AngularDrag = 0.05f;
    bool m_UseGravity = true;
    bool m_IsKinematic = false;
    bool m_FreezePos[3] = {false, false, false};
    bool m_FreezeRot[3] = {false, false, false};

    // What was set, for a body not simulated yet or kinematic; what it had when it left the world.
    Vec3 m_Velocity;
    Vec3 m_AngularVelocity;
    bool m_Queued = false; // impulses or forces were queued in the world, maybe not applied yet

    PhysicsWorld* m_World = nullptr; // the scene's world, known from the first enable on
    PhysicsId m_Handle;              // its physics record in the world, while registered
};

} // namespace engine
