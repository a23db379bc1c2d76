// Level benchmarks: one headless frame (logic and physics) of a level while cubes are flying, with what the
// world held at the measured frames (means over them), and a whole level played by the automatic player, with
// its speed against real time as the counter "speedup", its slowest frames in thread time after the first
// ("worst_frame_ms", "p99_frame_ms") and the first, which builds the level's physics ("first_frame_ms").
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <vector>
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define HOP_TOGGLE_COLLECT() CALLGRIND_TOGGLE_COLLECT
#else
#define HOP_TOGGLE_COLLECT() ((void)0)
#endif

#include "GameScene/Battle/Core/CubeEntity.h"
#include "GameScene/Battle/Core/Editor/LevelRunner.h"
#include "GameScene/Battle/Core/HoppingBattleController.h"
#include "GameScene/Game/GameOptions.h"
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
        engine::Engine::ApplyLayers(HoppingConfig()); // as the game's start does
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
    double flying = 0, objects = 0, pairs = 0, grid = 0;
    for (auto _ : state) {
        if (run->Ended()) {
            state.PauseTiming();
            run = std::make_unique<LevelRun>(static_cast<int>(state.range(0)), 1 + frames);
            warm();
            state.ResumeTiming();
        }
        run->runner->Frame();
        ++frames;
        // What this frame worked on, read untimed.
        state.PauseTiming();
        engine::PhysicsWorld& world = engine::PhysicsWorld::Of(run->runner->GetScene());
        flying += run->FlyingCubes();
        objects += static_cast<double>(world.ObjectCount());
        grid += static_cast<double>(world.GridCount());
        pairs += static_cast<double>(world.TouchingPairCount());
        state.ResumeTiming();
    }
    const double n = frames > 0 ? static_cast<double>(frames) : 1.0;
    state.counters["cubes_flying"] = flying / n;
    state.counters["physics_objects"] = objects / n;
    state.counters["touching_pairs"] = pairs / n;
    state.counters["grid_boxes"] = grid / n;
}
BENCHMARK(BM_LevelFrame)->Arg(1)->Unit(benchmark::kMillisecond);

// The CPU time of this thread: on a shared machine a frame's wall time also counts the time the thread waited
// for a core, which says nothing about the frame.
double ThreadMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// For finding what a slow frame does: HOPPING_BENCH_SLOW_MS=x prints every frame slower than x ms (seed,
// frame, ms) to stderr; HOPPING_BENCH_COLLECT_FRAME=n collects only frame n of each run under callgrind
// (valgrind --tool=callgrind --collect-atstart=no), and with HOPPING_BENCH_COLLECT_SEED=s only that of the
// run of seed s.
double EnvNumber(const char* name, double otherwise) {
    const char* v = std::getenv(name);
    return v ? std::atof(v) : otherwise;
}

void BM_LevelPlaythrough(benchmark::State& state) {
    engine::LogCapture quiet;
    const double slowMs = EnvNumber("HOPPING_BENCH_SLOW_MS", 1e9);
    const int collectFrame = static_cast<int>(EnvNumber("HOPPING_BENCH_COLLECT_FRAME", -1));
    const int collectSeed = static_cast<int>(EnvNumber("HOPPING_BENCH_COLLECT_SEED", -1));
    double gameSeconds = 0, wallSeconds = 0, firstMs = 0;
    unsigned long long seed = 1;
    std::vector<double> frameMs; // thread time of every frame after the first
    for (auto _ : state) {
        const bool collect = collectSeed < 0 || static_cast<unsigned long long>(collectSeed) == seed;
        LevelRun run(static_cast<int>(state.range(0)), seed++);
        if (!run.ok) {
            state.SkipWithError("the level could not be set up");
            return;
        }
        using Clock = std::chrono::steady_clock;
        const auto begin = Clock::now();
        for (int i = 0; i < 60 * 600 && !run.Ended(); ++i) {
            const double before = ThreadMs();
            if (collect && i == collectFrame)
                HOP_TOGGLE_COLLECT();
            run.runner->Frame();
            if (collect && i == collectFrame)
                HOP_TOGGLE_COLLECT();
            const double spent = ThreadMs() - before;
            if (spent > slowMs)
                std::fprintf(stderr, "seed %llu frame %d: %.2f ms\n", seed - 1, i, spent);
            // The first frame builds the level's physics world: part of loading it, reported apart.
            if (i == 0)
                firstMs = std::max(firstMs, spent);
            else
                frameMs.push_back(spent);
        }
        wallSeconds += std::chrono::duration<double>(Clock::now() - begin).count();
        gameSeconds += engine::Time::Now();
    }
    state.counters["speedup"] = wallSeconds > 0 ? gameSeconds / wallSeconds : 0;
    state.counters["first_frame_ms"] = firstMs;
    if (!frameMs.empty()) {
        std::sort(frameMs.begin(), frameMs.end());
        state.counters["worst_frame_ms"] = frameMs.back();
        state.counters["p99_frame_ms"] = frameMs[frameMs.size() * 99 / 100];
    }
}
BENCHMARK(BM_LevelPlaythrough)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
