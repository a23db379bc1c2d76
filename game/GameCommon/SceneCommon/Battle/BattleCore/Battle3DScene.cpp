#include "GameCommon/SceneCommon/Battle/BattleCore/Battle3DScene.h"

#include "GameCommon/Common/Utility/GameDebug.h"
#include "engine/assets/ResourceStore.h"

HOP_REGISTER(Battle3DScene)

namespace {
void RemoveFirst(std::string& s, std::string_view part) {
    if (auto at = s.find(part); at != std::string::npos) s.erase(at, part.size());
}
} // namespace

std::string Battle3DScene::testMapEditDataSavePath(int mapId) {
    return std::string("Assets/Resources/") + mapTemplateDir + "/Data/Map" + std::to_string(mapId) + ".bytes";
}

std::string Battle3DScene::GetMapTemplatePath(int mapId) {
    return std::string(mapTemplateDir) + "/场景" + std::to_string(mapId) + ".prefab";
}

std::shared_ptr<BattleMapData> Battle3DScene::LoadLocalData(int mapId) {
    std::string path = testMapEditDataSavePath(mapId);
    RemoveFirst(path, "Assets/Resources/");
    RemoveFirst(path, ".bytes");
    engine::ResourceStore* store = engine::ResourceStore::Current();
    std::shared_ptr<engine::TextAsset> text = store ? store->LoadText(path) : nullptr;
    if (!text) {
        GameDebug::LogError("map file not found: " + path);
        return nullptr;
    }
    auto data = std::make_shared<BattleMapData>();
    std::string error;
    if (!data->FromJson(text->text, error)) {
        GameDebug::LogError("map file " + path + ": " + error);
        return nullptr;
    }
    return data;
}
