/*
 * Times a layout pass followed by a raycast over a generated canvas. The tree is built once before
 * the timed loop, and each iteration calls LayoutAll before Raycast, so the hit test follows a
 * layout pass.
 */
#include <benchmark/benchmark.h>

#include "engine/core/SceneObject.h"
#include "engine/platform/HeadlessRunner.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEventSystem.h"

using namespace engine;

// Lays out a canvas of N elements (panels of ten images each, nested two deep) and hit-tests one point.
static void BM_UILayout(benchmark::State& state) {
    AssembledScene scene;
    scene.GetScreen().SetSize(1080, 1920);
    SceneObject* root = scene.CreateObject("Canvas");
    root->Add<Canvas>();
    root->Add<CanvasScaler>();
    root->Add<GraphicRaycaster>();
    const int n = static_cast<int>(state.range(0));
    SceneObject* panel = nullptr;
    for (int i = 0; i < n; ++i) {
        // i = 0 is a panel, so panel is set before the first image needs it as parent; 500
        // elements give 50 panels.
        const bool isPanel = i % 10 == 0;
        SceneObject* o = scene.CreateObject("e", isPanel ? root : panel);
        Image* img = o->Add<Image>();
        RectTransform* rt = o->GetExact<RectTransform>();
        if (isPanel) {
            panel = o;
            rt->SetAnchors({0, 0}, {1, 1});
            rt->SetSizeDelta({-static_cast<float>(i % 7) * 10, -static_cast<float>(i % 5) * 10});
            img->raycastTarget = false;
        } else {
            rt->SetSizeDelta({80, 40});
            // Fixed multipliers scatter the images the same way on every run: i = 11 gives x = 407
            // - 450 = -43 and y = 583 - 850 = -267.
            rt->SetAnchoredPosition(
                {static_cast<float>((i * 37) % 900) - 450, static_cast<float>((i * 53) % 1700) - 850});
        }
    }
    UiEventSystem& ui = UiEventSystem::Of(scene);
    int hits = 0;
    for (auto _ : state) {
        ui.LayoutAll();
        hits += ui.Raycast({540, 960}).graphic != nullptr;
        benchmark::DoNotOptimize(hits);
    }
    state.counters["elements"] = static_cast<double>(n);
}
BENCHMARK(BM_UILayout)->Arg(500)->Unit(benchmark::kMicrosecond);
