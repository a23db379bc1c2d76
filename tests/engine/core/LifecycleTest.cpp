/*
 * Pins down when the scene calls a component's hooks and when references to destroyed things turn
 * null. Recorder writes a line for each hook into a list shared through g_Events, and the tests
 * compare that list with the expected order. The fixture points g_Events at its own list before a
 * test and clears it afterwards.
 */
#include <gtest/gtest.h>

#include "engine/core/Scene.h"

using namespace engine;

namespace {
// Null outside a running test. TearDown clears it before the fixture's scene is destroyed, so
// hooks that run during that destruction record nothing.
std::vector<std::string>* g_Events = nullptr;

class Recorder : public Component {
    HOP_COMPONENT(Recorder, Component)
  public:
    std::string tag = "r";
    void OnCreate() override { Note("create"); }
    void OnEnabled() override { Note("enable"); }
    void OnFirstFrame() override { Note("first"); }
    void OnPhysicsStep() override { Note("physics"); }
    void OnFrame() override { Note("frame"); }
    void OnAfterFrame() override { Note("after"); }
    void OnDisabled() override { Note("disable"); }
    void OnDestroyed() override { Note("destroy"); }
    // Records the tag and hook name joined, such as "r:frame", or nothing if no list is set.
    void Note(const char* what) {
        if (g_Events)
            g_Events->push_back(tag + ":" + what);
    }
    void Reflect(FieldVisitor& v) override {
        Super::Reflect(v);
        v.Field("tag", tag);
    }
};
HOP_REGISTER(Recorder)

struct LifecycleTest : ::testing::Test {
    std::vector<std::string> events;
    Scene scene;
    void SetUp() override {
        g_Events = &events;
        // The physics step is as long as the frames the tests run, so one frame brings exactly one
        // physics step.
        scene.GetClock().fixedStep = 1.f / 60.f;
    }
    void TearDown() override { g_Events = nullptr; }
};
} // namespace

TEST_F(LifecycleTest, HooksRunInTheFrameOrder) {
    SceneObject* o = scene.CreateObject("a");
    o->Add<Recorder>();
    // Creation and enabling happen inside Add, while the first-frame hook waits for the next frame
    // and runs ahead of physics.
    EXPECT_EQ(events, (std::vector<std::string>{"r:create", "r:enable"}));
    events.clear();
    scene.Frame(1.f / 60.f);
    EXPECT_EQ(events, (std::vector<std::string>{"r:first", "r:physics", "r:frame", "r:after"}));
    events.clear();
    scene.Destroy(o);
    // Destroy is deferred: the object still exists here and goes through one more full frame
    // before the disable and destroy hooks.
    EXPECT_TRUE(Exists(o));
    scene.Frame(1.f / 60.f);
    EXPECT_EQ(events,
              (std::vector<std::string>{"r:physics", "r:frame", "r:after", "r:disable", "r:destroy"}));
}

TEST_F(LifecycleTest, InactiveObjectWaitsForActivation) {
    SceneObject* o = scene.CreateObject("a");
    o->SetActive(false);
    Recorder* r = o->Add<Recorder>();
    scene.Frame(1.f / 60.f);
    // On an inactive object even the create hook is held back, although Add already returned the
    // component.
    EXPECT_TRUE(events.empty());
    o->SetActive(true);
    // Activation runs the two held hooks at once, without waiting for a frame.
    EXPECT_EQ(events, (std::vector<std::string>{"r:create", "r:enable"}));
    EXPECT_FALSE(r->HasStarted());
    scene.Frame(1.f / 60.f);
    EXPECT_TRUE(r->HasStarted());
}

TEST_F(LifecycleTest, ReferencesReadNullOnceDestroyed) {
    SceneObject* o = scene.CreateObject("a");
    SceneObject* child = scene.CreateObject("b", o);
    Ref<Recorder> r(child->Add<Recorder>());
    Ref<SceneObject> ro(o);
    // Destroying the parent takes the child and its component along, and the references read null
    // with no frame in between.
    scene.DestroyNow(o);
    EXPECT_FALSE(r);
    EXPECT_FALSE(ro);
    EXPECT_EQ(scene.FindObject("b"), nullptr);
}
