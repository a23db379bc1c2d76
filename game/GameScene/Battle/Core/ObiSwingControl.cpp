/*
 * Charges a throw while ChangeForce() is called and spends it on the rigid body in AddF();
 * obitimer0() restarts the charge for the next throw.
 */
#include "GameScene/Battle/Core/ObiSwingControl.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/RigidBody.h"

HOP_REGISTER(ObiSwingControl)

void ObiSwingControl::Reflect(engine::FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("_rigidbody", _rigidbody);
    v.Field("ForceValue", ForceValue);
    v.Field("MaxForce", MaxForce);
    v.Field("af", af);
    v.Field("isformLevel", isformLevel);
    v.Field("Vertical", Vertical);
}

void ObiSwingControl::ChangeForce() {
    timer += engine::Time::Delta();
    // With the defaults af 15 and MaxForce 70, the charge reaches its cap after about 4.67 s.
    ForceValue = std::min(MaxForce, timer * af);
}

void ObiSwingControl::AddF(engine::Vec3 dir) {
    // lastDirection() reports the direction as it was passed in, before the clipping below.
    disr = dir;
    engine::Vec3 d = dir;
    // A throw never pushes backward: (0, 0.8, -0.6) becomes (0, 0.8, 0).
    if (d.z <= 0)
        d.z = 0;
    engine::RigidBody* body = _rigidbody.Get();
    if (!body)
        return;
    body->WakeUp();
    body->SetVelocity(engine::Vec3::Zero());
    body->AddImpulse(d.Normalized() * ForceValue);
    body->SetVelocity(d * Vertical);
}

void ObiSwingControl::HaveWinds(engine::SceneObject* winds) {
    if (winds)
        winds->SetActive(true);
}
void ObiSwingControl::NoWinds(engine::SceneObject* winds) {
    if (winds)
        winds->SetActive(false);
}
