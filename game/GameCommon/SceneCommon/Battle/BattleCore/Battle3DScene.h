#pragma once
// The 3D scene of a level. Here: where the map files and level templates live, and reading a map file.
#include <memory>
#include <string>

#include "GameCommon/SceneCommon/Battle/BattleCore/BattleMapData.h"
#include "engine/core/Component.h"

class Battle3DScene : public engine::Component {
    HOP_COMPONENT(Battle3DScene, engine::Component)
public:
    static constexpr const char* mapTemplateDir = "B_Battle/Battle/Maps";

    // "Assets/Resources/B_Battle/Battle/Maps/Data/Map{mapId}.bytes": the map file in the project tree.
    static std::string testMapEditDataSavePath(int mapId);
    // "B_Battle/Battle/Maps/场景{mapId}.prefab": the level template of a map id.
    static std::string GetMapTemplatePath(int mapId);
    // Reads map file `mapId` from the resource store; null after one error line when it is missing or bad.
    static std::shared_ptr<BattleMapData> LoadLocalData(int mapId);
};
