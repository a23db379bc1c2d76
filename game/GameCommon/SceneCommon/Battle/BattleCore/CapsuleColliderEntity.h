#pragma once
// Base of entities that own a capsule collider, found in the template or on the object's subtree.
#include "GameCommon/SceneCommon/Battle/BattleCore/ColliderEntity.h"

namespace engine {
class CapsuleCollider;
}

class CapsuleColliderEntity : public ColliderEntity {
    HOP_COMPONENT(CapsuleColliderEntity, ColliderEntity)
  public:
    engine::CapsuleCollider* capsuleCollider();
    // Always adds a new capsule collider standing on the object's origin.
    void InitCol(float radius, float height);
    void OnCreate() override;
    void Reflect(engine::FieldVisitor& v) override;

  protected:
    CapsuleColliderEntity() = default;
    engine::Ref<engine::CapsuleCollider> m_CapsuleCollider;
};
