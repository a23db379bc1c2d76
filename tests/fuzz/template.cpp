// Templates: any text either is refused with one line, or gives a template that is cloned into a live scene
// which then runs some frames and is torn down. Nested templates and assets resolve in the game's resources.
// An input that is a JSON array carries a template and the templates it includes: element 0 is loaded, and
// the resource path "Fuzz/<n>" names element n (so that one input can nest templates of its own).
#include <map>
#include <nlohmann/json.hpp>

#include "GameScene/Game/GameOptions.h"
#include "engine/assets/ResourceStore.h"
#include "engine/assets/Template.h"
#include "engine/core/Random.h"
#include "engine/platform/Engine.h"
#include "engine/platform/HeadlessRunner.h"
#include "engine/prefs/PreferencesStore.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {
engine::ResourceStore* g_Store = nullptr;
std::vector<std::string> g_Parts;                           // the current input's templates, when an array
std::map<size_t, std::shared_ptr<engine::Template>> g_Made; // each built once per input

std::shared_ptr<engine::Asset> InputPart(const std::string& path) {
    if (!path.starts_with("Fuzz/"))
        return nullptr;
    const std::string digits = path.substr(5);
    if (digits.empty() || digits.size() > 6 || digits.find_first_not_of("0123456789") != std::string::npos)
        return nullptr;
    const size_t n = std::stoul(digits);
    if (n >= g_Parts.size())
        return nullptr;
    auto made = g_Made.find(n);
    if (made == g_Made.end())
        made = g_Made.emplace(n, engine::Template::Parse(g_Parts[n], path + ".prefab", g_Store)).first;
    return made->second;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    SilenceLog();
    // The game's layer names and component classes, which its templates use.
    const engine::GameConfig config = HoppingConfig();
    engine::Engine::ApplyLayers(config);
    static engine::Registries registries(config.registrations);
    g_Store = new engine::ResourceStore(std::string(HOPPING_SOURCE_DIR) + "/assets/Resources");
    engine::ResourceStore::SetCurrent(g_Store);
    registries.Kinds().AddBuiltin(engine::Template::kAssetKind, InputPart);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text = AsText(data, size);
    g_Parts.clear();
    g_Made.clear();
    const auto parts = nlohmann::json::parse(text, nullptr, false);
    if (parts.is_array() && !parts.empty()) {
        for (const auto& p : parts)
            g_Parts.push_back(p.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
        text = g_Parts[0];
    }
    auto t = engine::Template::Parse(text, "Fuzz.prefab", g_Store);
    g_Made.clear();
    if (!t)
        return 0;
    FUZZ_REQUIRE(t->Root() != nullptr);
    FUZZ_REQUIRE(t->ObjectCount() <= engine::Template::kMaxObjects);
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
