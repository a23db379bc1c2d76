// The benchmarks' program: assembled as the game is (the engine's modules and the game's registrations),
// then the benchmarks run.
#include <benchmark/benchmark.h>

#include "GameScene/Game/GameOptions.h"
#include "engine/platform/Assembly.h"

int main(int argc, char** argv) {
    engine::Registries registries(HoppingConfig().registrations);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
