/*
 * Looks up the collider by searching the owner's subtree afresh on each call.
 */
#include "GameCommon/SceneCommon/Battle/BattleCore/ColliderEntity.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"

HOP_REGISTER(ColliderEntity)

engine::Collider* ColliderEntity::Collider() const {
    return Owner()->GetInDescendants<engine::Collider>();
}
