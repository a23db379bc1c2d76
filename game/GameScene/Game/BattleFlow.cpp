#include "GameScene/Game/BattleFlow.h"

#include <algorithm>
#include <string>

#include "GameCommon/Common/Audio/AudioManager.h"
#include "GameCommon/Common/DisplayController/DisplayControllerNav.h"
#include "GameCommon/SceneCommon/Battle/BattleSceneDisplayController.h"
#include "GameScene/Battle/Core/BattleServices.h"
#include "GameScene/Battle/Core/Editor/LevelRunner.h"
#include "GameScene/Game/HoppingGame.h"

DisplayControllerNav* BattleFlow::RootNav(engine::Scene& scene) {
    (void)scene;
    Game* g = Game::Instance();
    return g ? g->rootNav() : nullptr;
}

void BattleFlow::Start(engine::Scene& scene, const GameOptions& options, unsigned long long seed) {
    HoppingGame* game = HoppingGame::CreateInScene(scene);
    BattleServices::playBattleSound() = [](std::string_view audio, engine::Vec3 position) {
        if (AudioManager* am = AudioManager::instance())
            am->PlayBattleSound(std::string(audio), position);
    };
    // Every level is played on the one battle display of the root stack, which rebuilds it in place.
    Game::SetEnterBattleHandler([](const BattleData& data, bool) -> BattleSceneDisplayController* {
        Game* g = Game::Instance();
        DisplayControllerNav* nav = g ? g->rootNav() : nullptr;
        auto* display = nav ? nav->LoadDisplay<BattleSceneDisplayController>() : nullptr;
        if (display)
            display->Init(data);
        return display;
    });
    LevelRunner::AddToApp(scene, options, seed);
    // The level given becomes the profile's current one, as a choice in the level list does, so that the
    // launch screen opens it and next and again go on from it.
    if (options.levelGiven && game)
        if (GameUser* u = game->user())
            u->UpdateLevel(std::max(Game::minLevel, std::min(options.level, Game::maxLevel())));
}
