/*
 * Launches the ball with a preset velocity, discarding the motion it had before.
 */
#include "GameScene/Battle/UI/NewobiControl.h"

#include "engine/physics/RigidBody.h"

HOP_REGISTER(NewobiControl)

void NewobiControl::Reflect(engine::FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("Addforcevalue", Addforcevalue);
    v.Field("ballRigidbody", ballRigidbody);
}

void NewobiControl::addforce(engine::Vec3) {
    engine::RigidBody* body = ballRigidbody.Get();
    if (!body)
        return;
    // Normalized, this is about (0, 0.85, 0.53), so the final speed of 5 gives 4.24 up and 2.65
    // forward.
    const engine::Vec3 u = engine::Vec3(0, 0.8f, 0.5f).Normalized();
    body->WakeUp();
    body->SetVelocity(engine::Vec3::Zero());
    body->AddImpulse(u * Addforcevalue);
    body->SetVelocity(u * 5);
}
