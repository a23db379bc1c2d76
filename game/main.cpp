// The executable: parses the options, sets up the resource store, the preferences store and sound, and runs
// the game's one scene in the app loop (a window, or headless on the virtual clock).
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "GameCommon/Common/Audio/AudioManager.h"
#include "GameCommon/Common/DisplayController/DisplayControllerNav.h"
#include "GameCommon/Common/Utility/SceneTreeDump.h"
#include "GameCommon/Common/Utility/ScreenShots.h"
#include "GameCommon/SceneCommon/GameApp/Game.h"
#include "GameScene/Battle/Core/BattleServices.h"
#include "GameScene/Battle/Core/Editor/LevelHostDisplayController.h"
#include "GameScene/Game/HoppingGame.h"
#include "engine/assets/ResourceStore.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Random.h"
#include "engine/platform/App.h"
#include "engine/platform/AppHooks.h"
#include "engine/platform/AppOptions.h"
#include "engine/platform/Device.h"
#include "engine/prefs/PreferencesStore.h"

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
    std::string error;
    auto options = engine::ParseAppOptions(args, error);
    if (!options) {
        std::fprintf(stderr, "hopping: %s\n%s\n", error.c_str(), engine::AppUsage());
        return 2;
    }
    engine::ResourceStore store(options->resourcesDir.empty() ? FindResources(argv[0])
                                                              : std::filesystem::path(options->resourcesDir));
    engine::ResourceStore::SetCurrent(&store);
    engine::Random::Seed(options->seed);
    if (!options->dataDir.empty())
        engine::Device::SetDataFolder(options->dataDir);

    // The store is declared before the app so that it outlives the scene and flushes last, on quit.
    engine::PreferencesStore prefs(engine::Device::DataFolder());
    engine::PreferencesStore::SetCurrent(&prefs);
    engine::AddQuitHandler([&prefs] { prefs.Flush(); });
    engine::AudioMixer::SetDeviceEnabled(!options->headless);

    // An automatic run that never ends (a ball stuck where presses stay locked) stops after ten minutes.
    engine::AppOptions run = *options;
    if (run.headless && (run.bot || run.botHold >= 0) && run.frames < 0)
        run.frames = 60 * 600;
    ScreenShots::SetFolder(run.shotsDir);
    if (!run.shotsDir.empty() && run.screenshot.empty())
        run.screenshot = (std::filesystem::path(run.shotsDir) / "999-exit.png").string();
    LevelHostDisplayController::SetRunOptions(run);
    int code = engine::RunApp(run, [&](engine::Scene& scene) {
        HoppingGame* game = HoppingGame::CreateInScene(scene);
        BattleServices::playBattleSound() = [](std::string_view audio, engine::Vec3 position) {
            if (AudioManager* am = AudioManager::instance())
                am->PlayBattleSound(std::string(audio), position);
        };
        // The app starts through the launch screen; a level given on the command line replaces the profile's
        // level for the first routing only.
        if (run.levelGiven)
            game->OverrideNextLevel(run.level);
        // Until the battle screen exists, a level plays in a display that hosts the stand-alone level runner.
        Game::SetEnterBattleHandler([](const BattleData& data, bool) -> BattleSceneDisplayController* {
            Game* g = Game::Instance();
            DisplayControllerNav* nav = g ? g->rootNav() : nullptr;
            if (!nav)
                return nullptr;
            auto* host = nav->LoadDisplay<LevelHostDisplayController>();
            if (host)
                host->SetData(data);
            return nullptr;
        });
        if (!run.dumpScene.empty())
            engine::AddQuitHandler([&scene, path = run.dumpScene] { SceneTreeDump::Write(scene, path); });
    });
    return code;
}
