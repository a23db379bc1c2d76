#include <benchmark/benchmark.h>

#include "engine/core/Scene.h"

using namespace engine;

namespace {
class NoopFrame : public Component {
    HOP_COMPONENT(NoopFrame, Component)
public:
    void OnFrame() override { benchmark::ClobberMemory(); }
};
HOP_REGISTER(NoopFrame)
} // namespace

static void BM_FrameDispatch(benchmark::State& state) {
    Scene scene;
    for (int i = 0; i < state.range(0); ++i) scene.CreateObject("o")->Add<NoopFrame>();
    scene.Frame(1.f / 60.f);
    for (auto _ : state) scene.Frame(1.f / 60.f);
}
BENCHMARK(BM_FrameDispatch)->Arg(10000);
