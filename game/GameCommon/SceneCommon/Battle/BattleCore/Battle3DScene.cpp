/*
 * Holds a level's settings and scene references and hands them to the battle. OnCreate finds the
 * camera and, if still unset, the logic items parent; OnFirstFrame relies on that camera when it
 * adapts the view to the screen. Init supplies the audio manager and controller separately, so
 * both accessors give null before it. The static functions need only a map id or a screen size,
 * not an instance.
 */
#include "GameCommon/SceneCommon/Battle/BattleCore/Battle3DScene.h"

#include "GameCommon/Common/Utility/GameDebug.h"
#include "GameCommon/SceneCommon/Battle/BattleCore/BattleController.h"
#include "GameCommon/SceneCommon/Battle/BattleCore/BattleMapData.h"
#include "GameCommon/SceneCommon/Battle/BattleCore/BattleMapEditorPositionSign.h"
#include "engine/assets/ResourceStore.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Scene.h"
#include "engine/platform/Device.h"
#include "engine/render/Camera.h"

HOP_REGISTER(Battle3DScene)

void Battle3DScene::Reflect(engine::FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("m_MapId", m_MapId);
    v.Field("m_GameTime", m_GameTime);
    v.Field("m_TargetScore", m_TargetScore);
    v.Field("m_Camera", m_Camera);
    v.Field("m_LogicItemsParent", m_LogicItemsParent);
    v.Field("gameStartCamMoveTime", gameStartCamMoveTime);
}

BattleController* Battle3DScene::battleController() const {
    return m_BattleController.Get();
}
engine::Camera* Battle3DScene::mainCamera() const {
    return m_Camera.Get();
}

engine::Transform* Battle3DScene::logicItemsParent() const {
    engine::SceneObject* o = m_LogicItemsParent.Get();
    return o ? &o->GetTransform() : nullptr;
}

void Battle3DScene::Init(engine::Component* audioManager, BattleController* battleController) {
    m_AudioManager = audioManager;
    m_BattleController = battleController;
}

// Builds a fresh record on each call, so changing the result leaves the scene's fields alone; mode
// is not set here and stays 0.
std::shared_ptr<BattleMapData> Battle3DScene::GetData() const {
    auto d = std::make_shared<BattleMapData>();
    d->mapId = m_MapId;
    d->limitTime = m_GameTime;
    d->targetScore = m_TargetScore;
    return d;
}

void Battle3DScene::OnCreate() {
    // The search result replaces whatever camera reference was set before, unlike the logic items
    // parent below.
    m_Camera = Owner()->GetInDescendants<engine::Camera>(true);
    if (auto* listener = Owner()->GetInDescendants<engine::AudioListener>(true))
        GetScene().Destroy(listener);
    // A reference that is already set wins; the lookup by child name is only a fallback.
    if (!m_LogicItemsParent)
        if (engine::Transform* t = GetTransform().FindChild("逻辑物件"))
            m_LogicItemsParent = &t->Owner();
}

float Battle3DScene::FitFieldOfView(float screenWidth, float screenHeight) {
    if (screenWidth <= 0 || screenHeight <= 0)
        return -1;
    // At 1080 x 2340 the aspect is about 0.4615, so r is about 1.219 and the view becomes about
    // 73.1 degrees. At 1080 x 1920 r is exactly 1 and the result is -1.
    float r = 0.5625f / (screenWidth / screenHeight);
    return r > 1.f ? 60.f * r : -1.f;
}

void Battle3DScene::OnFirstFrame() {
    float fov = FitFieldOfView(static_cast<float>(engine::Device::ScreenWidth()),
                               static_cast<float>(engine::Device::ScreenHeight()));
    if (fov > 0)
        if (engine::Camera* cam = m_Camera.Get())
            cam->fieldOfView = fov;
}

void Battle3DScene::DestroyEditorSigns() {
    for (auto* sign : Owner()->GetAllInDescendants<BattleMapEditorPositionSign>(true))
        GetScene().Destroy(sign->Owner());
}

namespace {
void RemoveFirst(std::string& s, std::string_view part) {
    if (auto at = s.find(part); at != std::string::npos)
        s.erase(at, part.size());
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
    // The store is asked for a path without root folder or extension: map 7 becomes
    // "B_Battle/Battle/Maps/Data/Map7".
    RemoveFirst(path, "Assets/Resources/");
    RemoveFirst(path, ".bytes");
    engine::ResourceStore* store = engine::ResourceStore::Current();
    // Having no current store is reported the same way as a missing file.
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
