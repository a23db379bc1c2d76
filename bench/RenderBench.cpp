/*
 * Measures how long RenderWorld takes to build a frame's draw list. The camera, screen size and
 * cubes are set up before the timed loop, so only BuildFrame and the reads of its result are
 * measured; the counters are filled in after it.
 */
#include <benchmark/benchmark.h>

#include "engine/core/Scene.h"
#include "engine/platform/HeadlessRunner.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderWorld.h"
#include "engine/shapes/Primitives.h"

using namespace engine;

// Building one frame's draw list for N cube renderers that share a mesh and a material (no GL needed).
static void BM_RenderSubmit(benchmark::State& state) {
    AssembledScene scene;
    scene.GetScreen().SetSize(1080, 1920);
    SceneObject* cam = scene.CreateObject("cam");
    cam->Add<Camera>();
    cam->GetTransform().SetPosition({0, 10, -30});
    auto material = std::make_shared<Material>(Color{0.8f, 0.5f, 0.3f});
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        SceneObject* o = CreatePrimitiveObject(scene, PrimitiveKind::Cube);
        // Lays the cubes out in rows of 100, 0.1 apart: i = 1234 lands at x = 3.4, y = 1.2, and
        // 10000 cubes fill a 100 by 100 grid.
        o->GetTransform().SetPosition(
            {static_cast<float>(i % 100) * 0.1f, static_cast<float>(i / 100) * 0.1f, 0});
        o->GetTransform().SetLocalScale({0.1f, 0.1f, 0.1f});
        o->Get<MeshRenderer>()->SetSharedMaterial(material);
    }
    RenderWorld& world = RenderWorld::Of(scene);
    int drawCalls = 0;
    for (auto _ : state) {
        const FrameDrawList& f = world.BuildFrame(scene);
        drawCalls = f.DrawCalls();
        benchmark::DoNotOptimize(f.passes.data());
    }
    state.counters["drawCalls"] = drawCalls;
    state.counters["instances"] = static_cast<double>(world.LastFrame().InstanceCount());
}
BENCHMARK(BM_RenderSubmit)->Arg(10000)->Unit(benchmark::kMicrosecond);
