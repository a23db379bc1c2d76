// The executable: parses the options, sets up the resource store, the preferences store and sound, and runs
// the game's level loop in the app loop (a window, or headless on the virtual clock).
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "GameScene/Game/BattleFlow.h"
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

    // An automatic run that never ends (a ball stuck where presses stay locked) stops after ten minutes a
    // battle.
    engine::AppOptions run = *options;
    if (run.headless && (run.bot || run.botHold >= 0) && run.frames < 0)
        run.frames = 60LL * 600 * (run.levels > 0 ? run.levels : 1);
    int code = engine::RunApp(run, [&](engine::Scene& scene) { BattleFlow::Start(scene, run); });
    return code;
}
