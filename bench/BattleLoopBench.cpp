// The app's level loop played by the automatic player for twenty battles in one run: the resident memory
// and the scene's object count once 2 and once 20 battles have ended (each sampled when the level that
// follows has been built), so that growth from level to level shows.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>

#include "GameCommon/SceneCommon/Result/ResultUIDisplayController.h"
#include "GameScene/Battle/Core/Editor/LevelRunner.h"
#include "GameScene/Battle/Core/HoppingBattleController.h"
#include "GameScene/Battle/UI/HoppingBattleMainUI.h"
#include "GameScene/Game/BattleFlow.h"
#include "engine/assets/ResourceStore.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/Device.h"
#include "engine/platform/Engine.h"
#include "engine/platform/HeadlessRunner.h"
#include "engine/prefs/PreferencesStore.h"

namespace {

// Resident size of this process in KB. The second number in statm counts resident pages, so it is
// scaled by the page size: with 4096-byte pages, 2500 pages give 10000. A file that cannot be
// opened or parsed yields 0.
long ResidentKb() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

void BM_TwentyBattles(benchmark::State& state) {
    engine::LogCapture quiet;
    engine::Engine::ApplyLayers(HoppingConfig());
    for (auto _ : state) {
        const auto dir =
            std::filesystem::temp_directory_path() / ("hopping-bench-loop-" + std::to_string(::getpid()));
        // The process id in the name keeps simultaneous runs apart; the removal clears what an
        // earlier process with the same id may have left, so the run starts without saved
        // preferences.
        std::filesystem::remove_all(dir);
        engine::ResourceStore store(std::string(HOPPING_SOURCE_DIR) + "/assets/Resources");
        engine::ResourceStore::SetCurrent(&store);
        auto prefs = std::make_unique<engine::PreferencesStore>(dir);
        engine::Device::SetDataFolder(dir.string()); // the event log goes there too
        engine::PreferencesStore::SetCurrent(prefs.get());
        // A fixed seed, set before the scene is built, so that runs can be compared.
        engine::Random::Seed(1);
        HoppingBattleMainUI::ResetTuning();
        auto runner = std::make_unique<engine::HeadlessRunner>(540, 960);
        GameOptions options;
        options.bot = true;
        BattleFlow::Start(runner->GetScene(), options, 1);
        // Without a runner in the scene the count below stays 0, and the loop ends only at its
        // frame limit.
        LevelRunner* counter = runner->GetScene().Find<LevelRunner>();
        long rss2 = 0, rss20 = 0;
        size_t objects2 = 0, objects20 = 0;
        int sampled = 0;
        // Twenty battles of about twelve seconds each, with a generous limit.
        for (long frame = 0; frame < 60L * 60 * 20 && sampled < 20; ++frame) {
            runner->Frame();
            const int results = counter ? counter->results() : 0;
            // A sample is taken once the level after the counted battle has its HUD.
            if (results > sampled && runner->GetScene().Find<HoppingBattleMainUI>() &&
                !runner->GetScene().Find<ResultUIDisplayController>()) {
                // Taking over the count makes the condition false until another battle ends, so
                // one count is sampled at most once.
                sampled = results;
                if (sampled == 2) {
                    rss2 = ResidentKb();
                    objects2 = runner->GetScene().ObjectCount();
                } else if (sampled == 20) {
                    rss20 = ResidentKb();
                    objects20 = runner->GetScene().ObjectCount();
                }
            }
        }
        // Described while the scene still exists, because the runner is gone by the time the error
        // is reported.
        std::string stuck;
        {
            engine::Scene& sc = runner->GetScene();
            auto* c = sc.Find<HoppingBattleController>();
            auto* r = sc.Find<ResultUIDisplayController>();
            stuck = "results=" + std::to_string(counter ? counter->results() : -1) + " controller=" +
                    (c ? std::to_string(c->state()) + " level " + std::to_string(c->mapId) : "none") +
                    " result=" + (r ? (r->answered() ? "answered" : "open") : "none") +
                    " hud=" + (sc.Find<HoppingBattleMainUI>() ? "yes" : "no");
        }
        state.counters["battles"] = sampled;
        state.counters["rss_after_2_kb"] = static_cast<double>(rss2);
        state.counters["rss_after_20_kb"] = static_cast<double>(rss20);
        // Growth relative to the early sample: 200000 KB rising to 210000 KB gives 5. A missing
        // early sample gives 0 instead of a division by zero.
        state.counters["growth_pct"] =
            rss2 > 0 ? 100.0 * static_cast<double>(rss20 - rss2) / static_cast<double>(rss2) : 0;
        state.counters["objects_after_2"] = static_cast<double>(objects2);
        state.counters["objects_after_20"] = static_cast<double>(objects20);
        // The order matters: the scene goes first, while both current stores are still set, then
        // each current pointer is cleared before its store is destroyed, and the folder is removed
        // last.
        runner.reset();
        engine::PreferencesStore::SetCurrent(nullptr);
        prefs.reset();
        engine::ResourceStore::SetCurrent(nullptr);
        std::filesystem::remove_all(dir);
        if (sampled < 20)
            state.SkipWithError(("fewer than twenty battles ended: " + stuck).c_str());
    }
}
// One iteration already plays all twenty battles; without the fixed count the library would choose
// how often to repeat them.
BENCHMARK(BM_TwentyBattles)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace
