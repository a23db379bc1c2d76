#pragma once
// The one long-lived component of the app. On creation it loads the settings and the player profile; between
// levels it clamps the level number, maps it onto a map file, reads that file and opens the battle screen
// with the resulting BattleData. The concrete game supplies the configuration, the profile and the battle
// controller.
#include <cstdint>
#include <functional>
#include <memory>

#include "GameCommon/Common/Utility/Callback.h"
#include "GameCommon/SceneCommon/Battle/BattleCore/BattleData.h"
#include "GameCommon/SceneCommon/GameApp/Data/GameData.h"
#include "GameCommon/SceneCommon/GameApp/Data/GameSetting.h"
#include "GameCommon/SceneCommon/GameApp/DataConfig.h"
#include "engine/core/Component.h"

class BattleSceneDisplayController;
class DisplayController;
class DisplayControllerNav;
class NoticePanel;

class Game : public engine::Component {
    HOP_COMPONENT(Game, engine::Component)
  public:
    static constexpr const char* LocalUserDataKey = "LocalUserData";
    static constexpr int32_t minLevel = 0;

    // Opens the battle screen with a battle record on the root stack (the loading cover is already in
    // place); installed by whoever provides that screen.
    using EnterBattleHandler =
        std::function<BattleSceneDisplayController*(const BattleData&, bool useDefaultLoadingAnim)>;
    static void SetEnterBattleHandler(EnterBattleHandler handler);

    static Game* Instance();
    // The highest level: Instance's configuration, or the configuration's default without a game.
    static int32_t maxLevel();
    // A level number brought into minLevel..maxLevel: above maxLevel plays maxLevel, below minLevel plays
    // minLevel.
    static int32_t ClampLevel(int64_t level);

    GameSetting* gameSetting() const { return m_GameSettting.get(); }
    GameUser* user() const;
    virtual GameData* data() const { return m_Data.get(); }
    virtual DataConfig* dataConfig() const = 0;

    BattleSceneDisplayController* LoadCurLevelGame() { return LoadCurLevelGame(true); }
    // The next LoadCurLevelGame plays this level instead of the profile's (the profile is left as it is).
    void OverrideNextLevel(int level) {
        m_NextLevelOverride = level;
        m_HasNextLevelOverride = true;
    }
    BattleSceneDisplayController* LoadCurLevelGame(bool useDefaultLoadingAnim);
    // Plays level `mapId` (a level number, not a map number), clamped to minLevel..maxLevel.
    BattleSceneDisplayController* LoadGame(int mapId, bool useDefaultLoadingAnim);
    // Advances the profile's level (wrapping past maxLevel to 1) and saves; does not open the level.
    void NextLevel();
    static int MapId2LoopMapId(int mapId, int loopMaxLevel);

    // The screens: the root navigation stack, the display on top of it and the stack that display runs.
    DisplayControllerNav* rootNav() const;
    DisplayController* GetActiveScene() const;
    DisplayControllerNav* GetActiveSceneNav() const;
    // A parent at the scene root for 3D model scenes, made on first use.
    engine::SceneObject* modelSceneParent();
    void ClearModelScene();
    // The one message box, cloned under the root stack on first use (null when its template is unusable).
    NoticePanel* noticePanel();
    NoticePanel* ShowNoticePanel(const std::string& content) { return ShowNoticePanel(content, nullptr); }
    NoticePanel* ShowNoticePanel(const std::string& content, Callback onConfirm);
    NoticePanel* ShowNoticePanelWithTwoBtn(const std::string& content, Callback onConfirm, Callback onCancel);
    static std::string GetChannelId() { return "Android"; }

    void OnCreate() override;
    // The first frame sets up the UI: frame rate, event system, root stack with its cover, launch display.
    void OnFirstFrame() override { GameStart(); }
    void OnDestroyed() override;

  protected:
    friend class BattleSceneDisplayController; // asks for the controller of each new battle
    void GameStart();
    virtual void data(std::unique_ptr<GameData> value) { m_Data = std::move(value); }
    virtual std::unique_ptr<GameData> InitGameData() = 0;
    // Creates the battle controller of a new battle.
    virtual engine::Component* NewBattleController() = 0;
    virtual void PreInit();
    BattleSceneDisplayController* EnterBattleScene(const BattleData& battleData, bool useDefaultLoadingAnim);

  private:
    static inline Game* _instance = nullptr;
    std::unique_ptr<GameSetting> m_GameSettting;
    std::unique_ptr<GameData> m_Data;
    engine::Ref<DisplayControllerNav> m_RootDisplayControllerNav;
    engine::Ref<engine::SceneObject> m_ModelSceneParent;
    engine::Ref<NoticePanel> m_NoticePanel;
    int m_NextLevelOverride = 0;
    bool m_HasNextLevelOverride = false;
};
