#pragma once
// The tutorial's rope rig: throws the ball along one fixed direction with one fixed speed, whatever the
// guided swing did.
#include "engine/core/Component.h"
#include "engine/math/Vec.h"

namespace engine {
class RigidBody;
}

class NewobiControl : public engine::Component {
    HOP_COMPONENT(NewobiControl, engine::Component)
  public:
    float Addforcevalue = 0.5f;
    engine::Ref<engine::RigidBody> ballRigidbody;

    // The tutorial throw; `dir` is not used.
    void addforce(engine::Vec3 dir);
    void Reflect(engine::FieldVisitor& v) override;
};
