// The executable: parses the options, sets up the resource store and runs the game's scene.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets/ResourceStore.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/AppOptions.h"
#include "engine/prefs/PreferencesStore.h"
#include "GameScene/Game/HoppingGame.h"
#include "GameCommon/SceneCommon/GameApp/Game.h"

namespace {
std::filesystem::path FindResources(const char* argv0) {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::weakly_canonical(argv0, ec).parent_path();
    for (const auto& c : {exe / "assets/Resources", exe / "../../assets/Resources", std::filesystem::path("assets/Resources"),
                          std::filesystem::path(HOPPING_SOURCE_DIR) / "assets/Resources"})
        if (std::filesystem::is_directory(c, ec)) return std::filesystem::weakly_canonical(c, ec);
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

    // The store is declared before the scene so that it outlives it and flushes last, on quit.
    engine::PreferencesStore prefs(options->dataDir);
    engine::PreferencesStore::SetCurrent(&prefs);
    engine::Scene scene;
    engine::Time::SetFixedStep(1.f / 60.f);
    HoppingGame::CreateInScene(scene);
    if (options->level >= 0) Game::Instance()->LoadGame(options->level, true);
    if (!options->headless) std::printf("hopping: no window support in this build yet, running headless\n");
    long long frames = options->frames >= 0 ? options->frames : 600;
    for (long long i = 0; i < frames; ++i) scene.Frame(1.f / 60.f);
    return 0;
}
