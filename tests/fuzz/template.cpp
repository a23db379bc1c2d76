// Templates: any text either is refused with one line, or gives a template that is cloned into a live scene
// which then runs some frames and is torn down. Nested templates and assets resolve in the game's resources.
#include "engine/assets/Template.h"
#include "engine/assets/ResourceStore.h"
#include "engine/core/Random.h"
#include "engine/platform/HeadlessRunner.h"
#include "engine/prefs/PreferencesStore.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {
engine::ResourceStore* g_Store = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    SilenceLog();
    g_Store = new engine::ResourceStore(std::string(HOPPING_SOURCE_DIR) + "/assets/Resources");
    engine::ResourceStore::SetCurrent(g_Store);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto t = engine::Template::Parse(AsText(data, size), "Fuzz.prefab", g_Store);
    if (!t)
        return 0;
    FUZZ_REQUIRE(t->Root() != nullptr);
    engine::PreferencesStore prefs; // memory only: components that save write nowhere
    engine::PreferencesStore::SetCurrent(&prefs);
    engine::Random::Seed(1);
    {
        engine::HeadlessRunner runner(1080, 1920);
        FUZZ_REQUIRE(engine::Instantiate(t) != nullptr);
        runner.RunFrames(10);
    }
    engine::PreferencesStore::SetCurrent(nullptr);
    return 0;
}
