#include "GameCommon/SceneCommon/GameApp/Game.h"

#include <limits>

#include "GameCommon/Common/Audio/AudioManager.h"
#include "GameCommon/Common/Utility/GameDebug.h"
#include "GameCommon/SceneCommon/Battle/BattleCore/Battle3DScene.h"
#include "GameCommon/SceneCommon/GameApp/DeviceFacts.h"

HOP_REGISTER(Game)

namespace {
Game::EnterBattleHandler& EnterBattle() {
    static Game::EnterBattleHandler handler;
    return handler;
}
} // namespace

void Game::SetEnterBattleHandler(EnterBattleHandler handler) {
    EnterBattle() = std::move(handler);
}

Game* Game::Instance() {
    return _instance;
}

int32_t Game::maxLevel() {
    Game* game = Instance();
    DataConfig* config = game ? game->dataConfig() : nullptr;
    return config ? config->maxLevel() : DataConfig::kDefaultMaxLevel;
}

GameUser* Game::user() const {
    GameData* d = data();
    return d ? d->user() : nullptr;
}

void Game::OnCreate() {
    if (!_instance)
        _instance = this;
    else
        GameDebug::LogError("GameInstance Not null");
    PreInit();
    DeviceFacts::Current().SetSleepTimeout(DeviceFacts::kNeverSleep);
}

void Game::OnDestroyed() {
    if (_instance == this)
        _instance = nullptr;
}

void Game::PreInit() {
    m_GameSettting = std::make_unique<GameSetting>();
    m_GameSettting->Load();
    if (AudioManager* audio = AudioManager::instance())
        m_GameSettting->AddAudioSettingListener(audio);
    data(InitGameData());
}

BattleSceneDisplayController* Game::LoadCurLevelGame(bool useDefaultLoadingAnim) {
    GameUser* u = user();
    int level = u ? u->level() : minLevel;
    if (level > maxLevel())
        level = maxLevel();
    return LoadGame(level, useDefaultLoadingAnim);
}

BattleSceneDisplayController* Game::LoadGame(int mapId, bool useDefaultLoadingAnim) {
    if (mapId > maxLevel())
        mapId = maxLevel();
    if (mapId < minLevel)
        mapId = minLevel;
    GameDebug::LogError("mapId:" + std::to_string(mapId));

    DataConfig* config = dataConfig();
    BattleData battleData;
    battleData.level = mapId;
    battleData.mapData = Battle3DScene::LoadLocalData(
        MapId2LoopMapId(mapId, config ? config->loopMaxLevel() : DataConfig::kDefaultLoopMaxLevel));
    BattlePlayerData player;
    if (GameUser* u = user()) {
        player.playerId = u->id();
        player.name = u->name();
    }
    battleData.players.push_back(player);
    battleData.dataConfig = config;
    return EnterBattleScene(battleData, useDefaultLoadingAnim);
}

BattleSceneDisplayController* Game::EnterBattleScene(const BattleData& battleData,
                                                     bool useDefaultLoadingAnim) {
    if (auto& handler = EnterBattle())
        return handler(battleData, useDefaultLoadingAnim);
    GameDebug::LogError("EnterBattleScene: no battle screen to open level " +
                        std::to_string(battleData.level));
    return nullptr;
}

void Game::NextLevel() {
    GameUser* u = user();
    if (!u)
        return;
    int64_t next = int64_t(u->level()) + 1;
    if (next > maxLevel())
        next = 1;
    GameDebug::LogShowy("nextLv:" + std::to_string(next) + "  user.level:" + std::to_string(u->level()));
    u->UpdateLevel(static_cast<int32_t>(next));
}

int Game::MapId2LoopMapId(int mapId, int loopMaxLevel) {
    if (loopMaxLevel <= 0) {
        // The mapping divides by it; every level then shares map 1 (level 0 keeps map 0).
        GameDebug::LogError("loopMaxLevel must be greater than 0: " + std::to_string(loopMaxLevel));
        loopMaxLevel = 1;
    }
    int r = mapId % loopMaxLevel;
    int result = r != 0 ? r : (mapId > 0 ? loopMaxLevel : 0);
    GameDebug::Log("mapId:" + std::to_string(mapId) + " -> " + std::to_string(result) +
                   "   loopMaxLevel:" + std::to_string(loopMaxLevel));
    return result;
}
