/*
 * Times two costs of the scene engine: calling OnFrame on 10,000 objects through Scene::Frame,
 * with a plain loop over component pointers for comparison, and cloning a tree of 5,000 objects.
 * The components registered here serve only as load: one has an almost empty frame callback, the
 * others carry fields of several types for Reflect.
 */
#include <benchmark/benchmark.h>

#include "engine/core/Scene.h"

using namespace engine;

namespace {
class NoopFrame : public Component {
    HOP_COMPONENT(NoopFrame, Component)
  public:
    // The barrier emits no work of its own but keeps the compiler from treating the callback as
    // empty.
    void OnFrame() override { benchmark::ClobberMemory(); }
};
HOP_REGISTER(NoopFrame)

class BenchFields : public Component {
    HOP_COMPONENT(BenchFields, Component)
  public:
    float speed = 1;
    int count = 2;
    Vec3 offset{1, 2, 3};
    Ref<SceneObject> link;
    void Reflect(FieldVisitor& v) override {
        Super::Reflect(v);
        v.Field("speed", speed);
        v.Field("count", count);
        v.Field("offset", offset);
        v.Field("link", link);
    }
};
HOP_REGISTER(BenchFields)

class BenchMore : public Component {
    HOP_COMPONENT(BenchMore, Component)
  public:
    std::string label = "cube";
    Color color;
    bool flag = true;
    void Reflect(FieldVisitor& v) override {
        Super::Reflect(v);
        v.Field("label", label);
        v.Field("color", color);
        v.Field("flag", flag);
    }
};
HOP_REGISTER(BenchMore)

} // namespace

static void BM_FrameDispatch(benchmark::State& state) {
    Scene scene;
    for (int i = 0; i < state.range(0); ++i)
        scene.CreateObject("o")->Add<NoopFrame>();
    // One frame ahead of the timed loop keeps first-frame work out of the result.
    scene.Frame(1.f / 60.f);
    for (auto _ : state)
        scene.Frame(1.f / 60.f);
}
BENCHMARK(BM_FrameDispatch)->Arg(10000);

// The same components, called through a bare loop of virtual calls: the cost the frame loop is held to.
static void BM_FrameDispatchBaseline(benchmark::State& state) {
    Scene scene;
    std::vector<Component*> objects;
    for (int i = 0; i < state.range(0); ++i)
        objects.push_back(scene.CreateObject("o")->Add<NoopFrame>());
    for (auto _ : state)
        for (Component* c : objects)
            c->OnFrame();
}
BENCHMARK(BM_FrameDispatchBaseline)->Arg(10000);

static void BM_CloneTemplate(benchmark::State& state) {
    Scene live;
    Scene storage(false);
    SceneObject* root = storage.CreateObject("root");
    root->Add<BenchFields>();
    root->Add<BenchMore>();
    std::vector<SceneObject*> parents{root};
    for (int i = 1; i < state.range(0); ++i) {
        // Eight children per parent, filled in order: objects 1 to 8 hang under the root, 9 to 16
        // under object 1. With 5,000 objects the tree reaches five levels below the root.
        SceneObject* p = parents[(i - 1) / 8];
        SceneObject* o = storage.CreateObject("n", p);
        o->Add<BenchFields>()->link = p; // one internal reference each
        o->Add<BenchMore>();
        parents.push_back(o);
    }
    for (auto _ : state) {
        SceneObject* copy = live.Clone(*root);
        benchmark::DoNotOptimize(copy);
        // Removing the copy is untimed, and the zero-length frame follows it so that each clone
        // starts from a scene without the previous copy.
        state.PauseTiming();
        live.DestroyNow(copy);
        live.Frame(0.f);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CloneTemplate)->Arg(5000)->Unit(benchmark::kMillisecond);
