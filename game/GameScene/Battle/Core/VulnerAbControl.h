#pragma once
// A breakable block: swaps the intact blocks for the broken version when the ball touches it and reports it.
#include "engine/core/Component.h"

class CollisiondetectionControl;

class VulnerAbControl : public engine::Component {
    HOP_COMPONENT(VulnerAbControl, engine::Component)
  public:
    engine::Ref<engine::SceneObject> norblacks;
    engine::Ref<engine::SceneObject> vublacks;
    engine::Ref<CollisiondetectionControl> _collisioncon;

    void Wait();
    void OnFirstFrame() override;
    void OnTriggerEntered(engine::Collider& other) override;
    void Reflect(engine::FieldVisitor& v) override;
};
