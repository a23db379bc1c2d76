#pragma once
// The one long-lived component of the app. On creation it loads the settings and the player profile; between
// levels it clamps the level number, maps it onto a map file, reads that file and opens the battle screen
// with the resulting BattleData. The concrete game supplies the configuration, the profile and the battle
// controller.
#include <cstdint>
#include <functional>
#include <memory>

#include "GameCommon/SceneCommon/Battle/BattleCore/BattleData.h"
#include "GameCommon/SceneCommon/GameApp/Data/GameData.h"
#include "GameCommon/SceneCommon/GameApp/Data/GameSetting.h"
#include "GameCommon/SceneCommon/GameApp/DataConfig.h"
#include "engine/core/Component.h"

class BattleSceneDisplayController;

class Game : public engine::Component {
    HOP_COMPONENT(Game, engine::Component)
  public:
    static constexpr const char* LocalUserDataKey = "LocalUserData";
    static constexpr int32_t minLevel = 0;

    // Opens the battle screen with a battle record; installed by whoever provides that screen.
    using EnterBattleHandler =
        std::function<BattleSceneDisplayController*(const BattleData&, bool useDefaultLoadingAnim)>;
    static void SetEnterBattleHandler(EnterBattleHandler handler);

    static Game* Instance();
    // The highest level: Instance's configuration, or the configuration's default without a game.
    static int32_t maxLevel();

    GameSetting* gameSetting() const { return m_GameSettting.get(); }
    GameUser* user() const;
    virtual GameData* data() const { return m_Data.get(); }
    virtual DataConfig* dataConfig() const = 0;

    BattleSceneDisplayController* LoadCurLevelGame() { return LoadCurLevelGame(true); }
    BattleSceneDisplayController* LoadCurLevelGame(bool useDefaultLoadingAnim);
    // Plays level `mapId` (a level number, not a map number), clamped to minLevel..maxLevel.
    BattleSceneDisplayController* LoadGame(int mapId, bool useDefaultLoadingAnim);
    // Advances the profile's level (wrapping past maxLevel to 1) and saves; does not open the level.
    void NextLevel();
    static int MapId2LoopMapId(int mapId, int loopMaxLevel);

    void OnCreate() override;
    void OnDestroyed() override;

  protected:
    friend class BattleSceneDisplayController; // asks for the controller of each new battle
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
};
