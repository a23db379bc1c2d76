#pragma once
// A pre-broken object whose mesh colliders a winning goal zone switches on.
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class MeshCollider;
class RigidBody;
} // namespace engine

class DebrisControl : public engine::Component {
    HOP_COMPONENT(DebrisControl, engine::Component)
  public:
    std::vector<engine::Ref<engine::MeshCollider>> colliders;
    // Enables or disables every mesh collider of `colliders` but the last one.
    void SetMeshCollider(bool t);
    void OnFirstFrame() override;
    void Reflect(engine::FieldVisitor& v) override;

  private:
    std::vector<engine::Ref<engine::RigidBody>> rigidbodys;
};
