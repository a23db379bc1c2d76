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
    engine::SceneObject* rootObj = scene.FindObject("DisplayControllerRoot");
    if (!rootObj)
        rootObj = scene.CreateObject("DisplayControllerRoot");
    auto* root = rootObj->Get<DisplayControllerNav>();
    return root ? root : rootObj->Add<DisplayControllerNav>();
}

void BattleFlow::Start(engine::Scene& scene, const GameOptions& options, unsigned long long seed) {
    HoppingGame::CreateInScene(scene);
    BattleServices::playBattleSound() = [](std::string_view audio, engine::Vec3 position) {
        if (AudioManager* am = AudioManager::instance())
            am->PlayBattleSound(std::string(audio), position);
    };
    // Every level is played on the one battle display of the root stack, which rebuilds it in place.
    engine::Scene* s = &scene;
    Game::SetEnterBattleHandler([s](const BattleData& data, bool) -> BattleSceneDisplayController* {
        auto* display = RootNav(*s)->LoadDisplay<BattleSceneDisplayController>();
        if (display)
            display->Init(data);
        return display;
    });
    LevelRunner::AddToApp(scene, options, seed);
    Game* game = Game::Instance();
    if (!game)
        return;
    if (options.levelGiven) {
        // The level given becomes the profile's current one, as a choice in the level list does, so that
        // next and again go on from it.
        if (GameUser* u = game->user())
            u->UpdateLevel(std::max(Game::minLevel, std::min(options.level, Game::maxLevel())));
        game->LoadGame(options.level, true);
    } else {
        game->LoadCurLevelGame();
    }
}
