// The executable: parses the engine's options and the game's, assembles the engine with the game's
// configuration, and runs the game's one scene (a window, or headless on the virtual clock).
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "GameCommon/Common/Audio/AudioManager.h"
#include "GameCommon/SceneCommon/GameApp/Game.h"
#include "GameScene/Battle/Core/BattleServices.h"
#include "GameScene/Battle/Core/Editor/LevelRunner.h"
#include "GameScene/Game/GameOptions.h"
#include "GameScene/Game/HoppingGame.h"
#include "engine/core/Random.h"
#include "engine/platform/Engine.h"

namespace {
// Why a resource folder cannot serve, or empty when it can.
std::string ResourceFolderProblem(const std::filesystem::path& folder) {
    std::error_code ec;
    if (!std::filesystem::exists(folder, ec))
        return "does not exist";
    if (!std::filesystem::is_directory(folder, ec))
        return "is not a folder";
    if (std::filesystem::directory_iterator(folder, ec) == std::filesystem::directory_iterator())
        return ec ? "cannot be read (" + ec.message() + ")" : "is empty";
    return {};
}

unsigned long long ClockSeed() {
    const auto now = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    return static_cast<unsigned long long>(now) ^
           (static_cast<unsigned long long>(std::random_device{}()) << 32);
}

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
    if (options->help) {
        std::printf("%s\n", engine::AppUsage("hopping", gameTable).c_str());
        return 0;
    }
    if (options->resourcesDir.empty())
        options->resourcesDir = FindResources(argv[0]).string();
    if (std::string problem = ResourceFolderProblem(options->resourcesDir); !problem.empty()) {
        std::fprintf(stderr, "hopping: the resource folder \"%s\" %s\n", options->resourcesDir.c_str(),
                     problem.c_str());
        return 2;
    }
    engine::Engine engine(*options, HoppingConfig());
    // Opens the window, or goes headless (asked for, or no display found); only then is it known whether an
    // automatic run that never ends (a ball stuck where presses stay locked) needs its ten-minute limit.
    engine.Start();
    if (engine.Headless() && game.Automatic() && options->frames < 0)
        engine.SetFrameLimit(60 * 600);
    // Headless runs are repeatable by default; a played game shuffles differently at every launch.
    if (!options->seedGiven && !engine.Headless()) {
        options->seed = ClockSeed();
        engine::Random::Seed(options->seed);
        std::printf("Random seed %llu from the clock (--seed %llu plays this shuffle again)\n", options->seed,
                    options->seed);
    }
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
