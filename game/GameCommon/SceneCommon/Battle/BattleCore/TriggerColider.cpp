#include "GameCommon/SceneCommon/Battle/BattleCore/TriggerColider.h"

HOP_REGISTER(TriggerColider)
