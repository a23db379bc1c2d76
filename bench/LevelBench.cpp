// Level benchmarks: one headless frame (logic and physics) of a level while cubes are flying, and a whole
// level played by the automatic player, with its speed against real time as the counter "speedup".
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>

#include "GameScene/Battle/Core/CubeEntity.h"
#include "GameScene/Battle/Core/Editor/LevelRunner.h"
#include "GameScene/Battle/Core/HoppingBattleController.h"
#include "engine/assets/ResourceStore.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/platform/Engine.h"
#include "engine/platform/HeadlessRunner.h"

namespace {

// Resources of the benchmark: the game's own, unless HOPPING_BENCH_RESOURCES names another folder.
std::string BenchResources() {
    if (const char* dir = std::getenv("HOPPING_BENCH_RESOURCES"))
        return dir;
    return std::string(HOPPING_SOURCE_DIR) + "/assets/Resources";
}

struct LevelRun {
    engine::ResourceStore store{BenchResources()};
    std::unique_ptr<engine::HeadlessRunner> runner;
    engine::LogSink previousSink;
    bool ok = false;

    explicit LevelRun(int level, unsigned long long seed) {
        engine::ResourceStore::SetCurrent(&store);
        engine::Random::Seed(seed);
        runner = std::make_unique<engine::HeadlessRunner>(1080, 1920);
        GameOptions options;
        options.bot = true;
        options.exitOnResult = true;
        BattleData data;
        data.level = level;
        data.mapData = std::make_shared<BattleMapData>();
        data.mapData->mapId = level;
        ok = LevelRunner::SetUp(runner->GetScene(), options, data, seed);
    }
    ~LevelRun() {
        runner.reset();
        engine::ResourceStore::SetCurrent(nullptr);
    }
    bool Ended() const { return engine::QuitRequested(); }
    int FlyingCubes() {
        int n = 0;
        for (CubeEntity* c : runner->GetScene().FindAll<CubeEntity>())
            if (auto* r = c->Owner()->Get<engine::RigidBody>(); r && !r->IsKinematic())
                ++n;
        return n;
    }
};

void BM_LevelFrame(benchmark::State& state) {
    engine::LogCapture quiet;
    auto run = std::make_unique<LevelRun>(static_cast<int>(state.range(0)), 1);
    if (!run->ok) {
        state.SkipWithError("the level could not be set up");
        return;
    }
    // Play until the first cubes have been knocked loose.
    auto warm = [&] {
        for (int i = 0; i < 60 * 60 && !run->Ended() && run->FlyingCubes() == 0; ++i)
            run->runner->Frame();
        run->runner->RunFrames(5);
    };
    warm();
    long long frames = 0;
    for (auto _ : state) {
        if (run->Ended()) {
            state.PauseTiming();
            run = std::make_unique<LevelRun>(static_cast<int>(state.range(0)), 1 + frames);
            warm();
            state.ResumeTiming();
        }
        run->runner->Frame();
        ++frames;
    }
    state.counters["cubes_flying"] = run->FlyingCubes();
    state.counters["physics_objects"] =
        static_cast<double>(engine::PhysicsWorld::Of(run->runner->GetScene()).ObjectCount());
    state.counters["touching_pairs"] =
        static_cast<double>(engine::PhysicsWorld::Of(run->runner->GetScene()).TouchingPairCount());
}
BENCHMARK(BM_LevelFrame)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_LevelPlaythrough(benchmark::State& state) {
    engine::LogCapture quiet;
    double gameSeconds = 0, wallSeconds = 0;
    unsigned long long seed = 1;
    for (auto _ : state) {
        LevelRun run(static_cast<int>(state.range(0)), seed++);
        if (!run.ok) {
            state.SkipWithError("the level could not be set up");
            return;
        }
        auto begin = std::chrono::steady_clock::now();
        for (int i = 0; i < 60 * 600 && !run.Ended(); ++i)
            run.runner->Frame();
        wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        gameSeconds += engine::Time::Now();
    }
    state.counters["speedup"] = wallSeconds > 0 ? gameSeconds / wallSeconds : 0;
}
BENCHMARK(BM_LevelPlaythrough)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
