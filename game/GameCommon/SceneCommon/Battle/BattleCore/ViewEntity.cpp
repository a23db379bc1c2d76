/*
 * Looks up the owning battle controller on demand and remembers it.
 */
#include "GameCommon/SceneCommon/Battle/BattleCore/ViewEntity.h"

#include "GameCommon/SceneCommon/Battle/BattleCore/BattleController.h"
#include "engine/core/SceneObject.h"

HOP_REGISTER(ViewEntity)

BattleController* ViewEntity::battleController() {
    if (BattleController* c = m_BattleController.Get())
        return c;
    // A failed search stores null, so the next call searches again.
    m_BattleController = Owner() ? Owner()->GetInAncestors<BattleController>() : nullptr;
    return m_BattleController.Get();
}
