#pragma once
// The record that carries a level into a battle: the level number, its map record, the players and the
// game's level configuration.
#include <cstdint>
#include <memory>
#include <vector>

#include "GameCommon/SceneCommon/Battle/BattleCore/BattleMapData.h"
#include "GameCommon/SceneCommon/Battle/BattleCore/BattlePlayerData.h"
#include "GameCommon/SceneCommon/GameApp/DataConfig.h"
#include "engine/core/Object.h"

class BattleData {
  public:
    int32_t level = 0;
    std::shared_ptr<BattleMapData> mapData; // null when the map file is missing or unreadable
    std::vector<BattlePlayerData> players;
    engine::Ref<DataConfig> dataConfig;
};
