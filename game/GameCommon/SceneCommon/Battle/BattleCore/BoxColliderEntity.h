#pragma once
// Base of entities that own a box collider: found in the template, on the object, or created as a trigger.
#include "GameCommon/SceneCommon/Battle/BattleCore/ColliderEntity.h"
#include "engine/math/Vec.h"

namespace engine {
class BoxCollider;
}

class BoxColliderEntity : public ColliderEntity {
    HOP_COMPONENT(BoxColliderEntity, ColliderEntity)
  public:
    virtual engine::BoxCollider* boxCollider();
    // Always adds a new box collider to this object and keeps it.
    void InitCol(engine::Vec3 size, engine::Vec3 center);
    void OnCreate() override;
    void Reflect(engine::FieldVisitor& v) override;

  protected:
    BoxColliderEntity() = default;
    engine::Ref<engine::BoxCollider> m_BoxCollider;
};
