#pragma once
// The game singleton of this game: its level configuration, its player profile (loaded from the preferences
// store, or written anew on first launch) and its battle controller.
#include <memory>

#include "GameCommon/SceneCommon/GameApp/Game.h"
#include "GameScene/Game/HoppingDataConfig.h"
#include "engine/core/Scene.h"

class HoppingGame : public Game {
    HOP_COMPONENT(HoppingGame, Game)
  public:
    // Preferences key under which a profile record that cannot be read is kept (a number follows when taken).
    static constexpr const char* LocalUserDataBackupKey = "LocalUserData_Backup";

    // Builds the game's scene object "Game" with its configuration and the game singleton.
    static HoppingGame* CreateInScene(engine::Scene& scene);

    DataConfig* dataConfig() const override { return m_DataConfig.Get(); }
    void OnCreate() override;
    void Reflect(engine::FieldVisitor& v) override;

  protected:
    std::unique_ptr<GameData> InitGameData() override;
    // A new scene object "BattleController" with the game's battle controller; null when that class is
    // not part of this build.
    engine::Component* NewBattleController() override;

  private:
    engine::Ref<HoppingDataConfig> m_DataConfig;
};
