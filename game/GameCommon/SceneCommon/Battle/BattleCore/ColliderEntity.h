#pragma once
// Base of entities that own one physics collider and know whether it is a trigger volume.
#include "GameCommon/SceneCommon/Battle/BattleCore/ViewEntity.h"

namespace engine {
class Collider;
}

class ColliderEntity : public ViewEntity {
    HOP_COMPONENT(ColliderEntity, ViewEntity)
  public:
    virtual bool isTrigger() const { return m_IsTrigger; }
    // The first collider of any kind on this object or its descendants (not cached).
    virtual engine::Collider* Collider() const;

  protected:
    ColliderEntity() = default;

  private:
    const bool m_IsTrigger = false;
};
