/*
 * Registers the trigger-forwarding component, whose behaviour is defined inline with its class.
 */
#include "GameCommon/SceneCommon/Battle/BattleCore/TriggerColider.h"
#include "engine/core/SceneObject.h"

HOP_REGISTER(TriggerColider)
