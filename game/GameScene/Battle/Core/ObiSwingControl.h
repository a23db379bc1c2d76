#pragma once
// The rope swing: the ball on a physics rope whose free end receives the throw's impulse and velocity.
#include "engine/core/Component.h"
#include "engine/math/Vec.h"

namespace engine {
class RigidBody;
}

class ObiSwingControl : public engine::Component {
    HOP_COMPONENT(ObiSwingControl, engine::Component)
  public:
    engine::Ref<engine::RigidBody> _rigidbody;
    float ForceValue = 0;
    float MaxForce = 70;
    float af = 15;
    bool isformLevel = true;
    float Vertical = 0;

    void obitimer0() { timer = 0; }
    void ChangeForce();
    void AddF(engine::Vec3 dir);
    void HaveWinds(engine::SceneObject* winds);
    void NoWinds(engine::SceneObject* winds);
    engine::Vec3 lastDirection() const { return disr; }

    void Reflect(engine::FieldVisitor& v) override;

  private:
    float timer = 0;
    engine::Vec3 disr;
    engine::Ref<engine::SceneObject> OBJ;
};
