/*
 * Holds a rigid body's settings and passes changes on to the physics world, which owns the Bullet
 * body. The setters for mass, drag, gravity, kinematic mode and axis locks store the value first
 * and call Refresh only while a handle exists, so they also work on a disabled body. Velocities
 * live in two places: a dynamic body that has a Bullet body answers from Bullet, otherwise the
 * stored fields answer. Impulses and forces are not given to Bullet here but wait in the world's
 * queue for the next step.
 */
#include "engine/physics/RigidBody.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

HOP_REGISTER(RigidBody)

namespace {
// The finite test turns away infinity, which the comparison alone would accept; NaN fails both.
// Zero is refused too, because Bullet takes a mass of 0 to mean an immovable body.
bool Positive(float v) {
    return std::isfinite(v) && v > 0;
}
bool NonNegative(float v) {
    return std::isfinite(v) && v >= 0;
}
} // namespace

RigidBody::~RigidBody() = default;

// A visitor that writes these fields goes past the checks in the setters, which is why OnEnabled
// validates mass and drags again.
void RigidBody::Reflect(FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("mass", m_Mass);
    v.Field("drag", m_Drag);
    v.Field("angularDrag", m_AngularDrag);
    v.Field("useGravity", m_UseGravity);
    v.Field("isKinematic", m_IsKinematic);
    v.Field("freezePositionX", m_FreezePos[0]);
    v.Field("freezePositionY", m_FreezePos[1]);
    v.Field("freezePositionZ", m_FreezePos[2]);
    v.Field("freezeRotationX", m_FreezeRot[0]);
    v.Field("freezeRotationY", m_FreezeRot[1]);
    v.Field("freezeRotationZ", m_FreezeRot[2]);
}

// Unlike the setters, which keep the previous value, this has no earlier good value to return to,
// so it falls back to the defaults declared in the class: 1 for mass, 0 for drag and 0.05 for
// angular drag.
void RigidBody::Validate() {
    auto bad = [&](const char* what) {
        LogError("RigidBody on \"" + Name() + "\": refused " + what + "; the default is used");
    };
    if (!Positive(m_Mass)) {
        bad("a mass that is not positive and finite");
        m_Mass = 1.f;
    }
    if (!NonNegative(m_Drag)) {
        bad("a drag that is negative or not finite");
        m_Drag = 0.f;
    }
    if (!NonNegative(m_AngularDrag)) {
        bad("an angular drag that is negative or not finite");
        m_AngularDrag = 0.05f;
    }
}

// Validation comes before registration so that the world builds from usable numbers. The world
// pointer stays set after a later disable; the handle is what tells whether the body is
// registered.
void RigidBody::OnEnabled() {
    Validate();
    m_World = &PhysicsWorld::Of(GetScene());
    m_World->Register(*this);
}

void RigidBody::OnDisabled() {
    if (!m_Handle)
        return;
    // It keeps the motion it had, for when it is enabled again.
    if (btRigidBody* rb = BulletBody()) {
        m_Velocity = FromBt(rb->getLinearVelocity());
        m_AngularVelocity = FromBt(rb->getAngularVelocity());
    }
    // Must follow the reads above: it ends the registration through which BulletBody finds the
    // Bullet object. From then on Velocity and AngularVelocity answer from the saved fields.
    m_World->Unregister(*this);
}

namespace {

void RejectBody(const RigidBody& b, const std::string& what) {
    LogError("RigidBody on \"" + b.Name() + "\": refused " + what + "; the previous value is kept");
}
} // namespace

btRigidBody* RigidBody::BulletBody() const {
    return m_Handle ? m_World->BulletBody(m_Handle) : nullptr;
}

// Looks the world up through the scene rather than m_World, which is still null before the first
// enable. The flag lets SetKinematic skip clearing the queue for a body that never queued
// anything.
void RigidBody::Queue(Vec3 impulse, Vec3 force, Vec3 angularImpulse) {
    PhysicsWorld::Of(GetScene()).AddPending(*this, impulse, force, angularImpulse);
    m_Queued = true;
}

void RigidBody::SetMass(float mass) {
    if (!Positive(mass)) {
        RejectBody(*this, "a mass that is not positive and finite");
        return;
    }
    m_Mass = mass;
    if (m_Handle)
        m_World->Refresh(*this);
}

void RigidBody::SetDrag(float drag) {
    if (!NonNegative(drag)) {
        RejectBody(*this, "a drag that is negative or not finite");
        return;
    }
    m_Drag = drag;
    if (m_Handle)
        m_World->Refresh(*this);
}

void RigidBody::SetAngularDrag(float drag) {
    if (!NonNegative(drag)) {
        RejectBody(*this, "an angular drag that is negative or not finite");
        return;
    }
    m_AngularDrag = drag;
    if (m_Handle)
        m_World->Refresh(*this);
}

void RigidBody::SetUseGravity(bool use) {
    if (use == m_UseGravity)
        return;
    m_UseGravity = use;
    if (m_Handle)
        m_World->Refresh(*this);
}

void RigidBody::SetKinematic(bool kinematic) {
    if (kinematic == m_IsKinematic)
        return;
    if (kinematic) {
        // Stops where it is: the transform already holds the last simulated pose.
        m_Velocity = m_AngularVelocity = {};
        // Tests the world pointer and not the handle, so that pushes queued by a body that is now
        // disabled are dropped as well.
        if (m_World && m_Queued) {
            m_World->ClearPending(*this);
            m_Queued = false;
        }
    } else {
        // A velocity set while kinematic is dropped here, so the body starts from rest once
        // dynamic.
        m_Velocity = m_AngularVelocity = {};
    }
    m_IsKinematic = kinematic;
    if (m_Handle)
        m_World->Refresh(*this);
}

Vec3 RigidBody::Velocity() const {
    if (btRigidBody* rb = BulletBody(); rb && !m_IsKinematic)
        return FromBt(rb->getLinearVelocity());
    return m_Velocity;
}

void RigidBody::SetVelocity(Vec3 v) {
    if (!v.IsFinite()) {
        RejectBody(*this, "a velocity that is not finite");
        return;
    }
    // Locked axes lose their component before anything is stored: with Y locked, (3, 4, 5) becomes
    // (3, 0, 5).
    for (int i = 0; i < 3; ++i)
        if (m_FreezePos[i])
            v[i] = 0.f;
    m_Velocity = v;
    if (btRigidBody* rb = BulletBody(); rb && !m_IsKinematic) {
        rb->setLinearVelocity(ToBt(v));
        // Setting a velocity does not wake a sleeping Bullet body, so without this call it would
        // stay where it is.
        rb->activate(true);
    }
}

Vec3 RigidBody::AngularVelocity() const {
    if (btRigidBody* rb = BulletBody(); rb && !m_IsKinematic)
        return FromBt(rb->getAngularVelocity());
    return m_AngularVelocity;
}

void RigidBody::SetAngularVelocity(Vec3 w) {
    if (!w.IsFinite()) {
        RejectBody(*this, "an angular velocity that is not finite");
        return;
    }
    for (int i = 0; i < 3; ++i)
        if (m_FreezeRot[i])
            w[i] = 0.f;
    m_AngularVelocity = w;
    if (btRigidBody* rb = BulletBody(); rb && !m_IsKinematic) {
        rb->setAngularVelocity(ToBt(w));
        rb->activate(true);
    }
}

void RigidBody::AddImpulse(Vec3 impulse) {
    if (!impulse.IsFinite()) {
        RejectBody(*this, "an impulse that is not finite");
        return;
    }
    Queue(impulse, {}, {});
}

void RigidBody::AddForce(Vec3 force) {
    if (!force.IsFinite()) {
        RejectBody(*this, "a force that is not finite");
        return;
    }
    Queue({}, force, {});
}

void RigidBody::AddTorqueImpulse(Vec3 angularImpulse) {
    if (!angularImpulse.IsFinite()) {
        RejectBody(*this, "an angular impulse that is not finite");
        return;
    }
    Queue({}, {}, angularImpulse);
}

void RigidBody::WakeUp() {
    if (btRigidBody* rb = BulletBody())
        rb->activate(true);
}

void RigidBody::Sleep() {
    btRigidBody* rb = BulletBody();
    if (!rb || m_IsKinematic)
        return;
    // Both velocities are cleared first, so the body does not resume its old motion when something
    // wakes it.
    rb->setLinearVelocity(btVector3(0, 0, 0));
    rb->setAngularVelocity(btVector3(0, 0, 0));
    rb->setActivationState(ISLAND_SLEEPING);
}

// A body without a Bullet body, such as a disabled one, counts as not sleeping.
bool RigidBody::IsSleeping() const {
    btRigidBody* rb = BulletBody();
    return rb && !rb->isActive();
}

Vec3 RigidBody::Position() const {
    if (btRigidBody* rb = BulletBody())
        return FromBt(rb->getWorldTransform().getOrigin());
    // Without a Bullet body the object's own position stands in, which may differ from the centre
    // of mass.
    return GetTransform().Position();
}

// Axis clamps the index, so -1 locks X and 7 locks Z. The current velocity is read and written
// back so that motion along the other axes goes on.
void RigidBody::SetFreezePosition(int axis, bool freeze) {
    m_FreezePos[Axis(axis)] = freeze;
    if (freeze) {
        Vec3 v = Velocity();
        v[Axis(axis)] = 0.f;
        SetVelocity(v);
    }
    if (m_Handle)
        m_World->Refresh(*this);
}

void RigidBody::SetFreezeRotation(int axis, bool freeze) {
    m_FreezeRot[Axis(axis)] = freeze;
    if (freeze) {
        Vec3 w = AngularVelocity();
        w[Axis(axis)] = 0.f;
        SetAngularVelocity(w);
    }
    if (m_Handle)
        m_World->Refresh(*this);
}

void RigidBody::FreezeAll() {
    for (int i = 0; i < 3; ++i)
        m_FreezePos[i] = m_FreezeRot[i] = true;
    // The locks are already set here, and both velocities go to zero so that no earlier motion is
    // left over.
    SetVelocity({});
    SetAngularVelocity({});
    if (m_Handle)
        m_World->Refresh(*this);
}

// Only the locks are lifted; motion that freezing took away is not restored.
void RigidBody::UnfreezeAll() {
    for (int i = 0; i < 3; ++i)
        m_FreezePos[i] = m_FreezeRot[i] = false;
    if (m_Handle)
        m_World->Refresh(*this);
}

} // namespace engine
