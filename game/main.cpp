// The executable: parses the engine's options and the game's, assembles the engine with the game's
// configuration, and runs the game's level loop (a window, or headless on the virtual clock).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "GameCommon/Common/Utility/SceneTreeDump.h"
#include "GameCommon/Common/Utility/ScreenShots.h"
#include "GameCommon/Common/View/UI/Words.h"
#include "GameScene/Battle/Core/Editor/LevelRunner.h"
#include "GameScene/Game/BattleFlow.h"
#include "GameScene/Game/GameOptions.h"
#include "engine/core/Random.h"
#include "engine/platform/Device.h"
#include "engine/platform/Engine.h"
#include "engine/platform/Replay.h"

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

    // A replay plays the recorded run: its seed, screen, level, date and language, and its input alone.
    engine::Replay replay;
    if (!options->replay.empty()) {
        if (game.Automatic() || game.levelGiven) {
            std::fprintf(stderr, "hopping: --replay plays the recorded input and level; it takes no --bot, "
                                 "--bot-hold, --bot-wait, --bot-skill or --level\n");
            return 2;
        }
        if (!engine::LoadReplay(options->replay, replay, error) || !game.UseReplayFacts(replay.game, error)) {
            std::fprintf(stderr, "hopping: the replay \"%s\" %s\n", options->replay.c_str(), error.c_str());
            return 2;
        }
        if (replay.endFrame < 0)
            std::fprintf(
                stderr,
                "hopping: the replay \"%s\" has no end line (its run was stopped); playing its %lld frames\n",
                options->replay.c_str(), replay.FramesToRun());
        options->seed = replay.seed;
        options->seedGiven = true;
        options->width = replay.width;
        options->height = replay.height;
    }

    // One language on every screen: --lang, else HOPPING_LANG, else the player's preferred locale.
    const char* envLang = std::getenv("HOPPING_LANG");
    Words::SetCurrent(Words::Pick(game.lang, envLang ? envLang : "", engine::Device::PreferredLanguages()));

    ScreenShots::SetFolder(game.shotsDir);
    if (!game.shotsDir.empty() && options->screenshot.empty())
        options->screenshot = (std::filesystem::path(game.shotsDir) / "999-exit.png").string();

    engine::Engine engine(*options, HoppingConfig());
    // Opens the window, or goes headless (asked for, or no display found); only then is it known whether an
    // automatic run that never ends (a ball stuck where presses stay locked) needs its limit of ten minutes a
    // battle.
    engine.Start();
    if (engine.Headless() && game.Automatic() && options->frames < 0)
        engine.SetFrameLimit(60LL * 600 * (game.levels > 0 ? game.levels : 1));
    // Headless runs are repeatable by default; a played game shuffles differently at every launch.
    if (!options->seedGiven && !engine.Headless()) {
        options->seed = ClockSeed();
        engine::Random::Seed(options->seed);
        std::printf("Random seed %llu from the clock (--seed %llu plays this shuffle again)\n", options->seed,
                    options->seed);
    }
    if (!options->replay.empty() && !engine.StartReplay(replay, error)) {
        std::fprintf(stderr, "hopping: the replay \"%s\" %s\n", options->replay.c_str(), error.c_str());
        return 2;
    }
    if (!options->record.empty() &&
        !engine.StartRecording(options->record, options->seed, game.ReplayFacts(), error)) {
        std::fprintf(stderr, "hopping: the recording \"%s\" cannot be made: it %s\n", options->record.c_str(),
                     error.c_str());
        return 2;
    }
    int code = engine.Run([&](engine::Scene& scene) { BattleFlow::Start(scene, game, options->seed); });
    // Battles asked for that were not all played fail the run.
    if (code == 0)
        if (std::string why = LevelRunner::Shortfall(engine.GetScene()); !why.empty()) {
            std::fprintf(stderr, "hopping: %s\n", why.c_str());
            code = 1;
        }
    // A file asked for that cannot be written fails the run.
    if (!game.dumpScene.empty() && !SceneTreeDump::Write(engine.GetScene(), game.dumpScene) && code == 0)
        code = 1;
    return code;
}
