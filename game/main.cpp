// The executable: parses the engine's options and the game's, assembles the engine with the game's
// configuration, and runs the game's one scene (a window, or headless on the virtual clock).
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "GameCommon/Common/Audio/AudioManager.h"
#include "GameCommon/SceneCommon/GameApp/Game.h"
#include "GameScene/Battle/Core/BattleServices.h"
#include "GameScene/Battle/Core/Editor/LevelRunner.h"
#include "GameScene/Game/GameOptions.h"
#include "GameScene/Game/HoppingGame.h"
#include "engine/platform/Engine.h"

namespace {
std::filesystem::path FindResources(const char* argv0) {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::weakly_canonical(argv0, ec).parent_path();
    for (const auto& c :
         {exe / "assets/Resources", exe / "../../assets/Resources", std::filesystem::path("assets/Resources"),
          std::filesystem::path(HOPPING_SOURCE_DIR) / "assets/Resources"})
        if (std::filesystem::is_directory(c, ec))
            return std::filesystem::weakly_canonical(c, ec);
    return "assets/Resources";
}
} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    GameOptions game;
    const engine::OptionTable gameTable = game.Table();
    std::string error;
    auto options = engine::ParseAppOptions(args, gameTable, error);
    if (!options) {
        std::fprintf(stderr, "hopping: %s\n%s\n", error.c_str(),
                     engine::AppUsage("hopping", gameTable).c_str());
        return 2;
    }
    if (options->resourcesDir.empty())
        options->resourcesDir = FindResources(argv[0]).string();
    // An automatic run that never ends (a ball stuck where presses stay locked) stops after ten minutes.
    if (options->headless && game.Automatic() && options->frames < 0)
        options->frames = 60 * 600;

    engine::Engine engine(*options, HoppingConfig());
    // Until the app's screens exist, a level (level 1 by default) is played through the game's routing
    // straight into the stand-alone level runner.
    const int level = game.levelGiven ? game.level : 1;
    bool ok = true;
    int code = engine.Run([&](engine::Scene& scene) {
        HoppingGame::CreateInScene(scene);
        BattleServices::playBattleSound() = [](std::string_view audio, engine::Vec3 position) {
            if (AudioManager* am = AudioManager::instance())
                am->PlayBattleSound(std::string(audio), position);
        };
        Game::SetEnterBattleHandler([&](const BattleData& data, bool) -> BattleSceneDisplayController* {
            if (!LevelRunner::SetUp(scene, game, data, options->seed)) {
                ok = false;
                scene.RequestQuit(1);
            }
            return nullptr;
        });
        Game::Instance()->LoadGame(level, true);
    });
    return ok ? code : 1;
}
