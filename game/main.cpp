// The executable: parses the engine's options and the game's, assembles the engine with the game's
// configuration, and runs the game's level loop (a window, or headless on the virtual clock).
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "GameCommon/Common/Utility/SceneTreeDump.h"
#include "GameCommon/Common/Utility/ScreenShots.h"
#include "GameScene/Game/BattleFlow.h"
#include "GameScene/Game/GameOptions.h"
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
    // An automatic run that never ends (a ball stuck where presses stay locked) stops after ten minutes a
    // battle.
    if (options->headless && game.Automatic() && options->frames < 0)
        options->frames = 60LL * 600 * (game.levels > 0 ? game.levels : 1);

    ScreenShots::SetFolder(game.shotsDir);
    if (!game.shotsDir.empty() && options->screenshot.empty())
        options->screenshot = (std::filesystem::path(game.shotsDir) / "999-exit.png").string();

    engine::Engine engine(*options, HoppingConfig());
    const int code = engine.Run([&](engine::Scene& scene) { BattleFlow::Start(scene, game, options->seed); });
    if (!game.dumpScene.empty())
        SceneTreeDump::Write(engine.GetScene(), game.dumpScene);
    return code;
}
