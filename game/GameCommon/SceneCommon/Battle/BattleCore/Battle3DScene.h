#pragma once
// The root component of a level's 3D scene template: the level's identity and limits, its camera and its
// logic items parent, and the widening of the camera's view on screens narrower than 9:16.
#include <memory>
#include <string>

#include "GameCommon/SceneCommon/Battle/BattleCore/BattleMapData.h"
#include "engine/core/Component.h"

namespace engine {
class Camera;
class Transform;
} // namespace engine
class BattleController;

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

    float gameStartCamMoveTime = 0;

    int mapId() const { return m_MapId; }
    void mapId(int v) { m_MapId = v; }
    int gameTime() const { return m_GameTime; }
    void gameTime(int v) { m_GameTime = v; }
    int targetScore() const { return m_TargetScore; }
    void targetScore(int v) { m_TargetScore = v; }

    BattleController* battleController() const;
    engine::Component* audioManager() const { return m_AudioManager.Get(); }
    engine::Camera* mainCamera() const;
    engine::Transform* logicItemsParent() const;

    // The audio manager is held as a plain component so that the battle does not depend on its class.
    void Init(engine::Component* audioManager, BattleController* battleController);
    std::shared_ptr<BattleMapData> GetData() const;

    // The vertical field of view that fits a screen of this size (60 × r when narrower than 9:16), or a
    // negative value when the template's view stays.
    static float FitFieldOfView(float screenWidth, float screenHeight);

    void OnCreate() override;
    void OnFirstFrame() override;
    void Reflect(engine::FieldVisitor& v) override;

  private:
    void DestroyEditorSigns();

    int m_MapId = 0;
    int m_GameTime = 0;
    int m_TargetScore = 0;
    engine::Ref<BattleController> m_BattleController;
    engine::Ref<engine::Component> m_AudioManager;
    engine::Ref<engine::Camera> m_Camera;
    engine::Ref<engine::SceneObject> m_LogicItemsParent;
};
