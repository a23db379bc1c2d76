#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/Assembly.h"

using namespace engine;

namespace {

// A component that keeps references to other things, to check re-pointing on clone.
class Linker : public Component {
    HOP_COMPONENT(Linker, Component)
  public:
    Ref<SceneObject> target;
    Ref<Linker> peer;
    std::vector<Ref<SceneObject>> many;
    int value = 0;
    int frames = 0;
    void OnFrame() override { ++frames; }
    // Lists the fields with Super's first. The frames counter is left out, since it tells how
    // often this one instance has run.
    void Reflect(FieldVisitor& v) override {
        Super::Reflect(v);
        v.Field("target", target);
        v.Field("peer", peer);
        v.Field("many", many);
        v.Field("value", value);
    }
};
HOP_REGISTER(Linker)

class Derived : public Linker {
    HOP_COMPONENT(Derived, Linker)
  public:
    int calls = 0;
    // Registered by name below, so that a test can call it through InvokeMethod. It counts apart
    // from the override in MoreDerived, which shows which of the two ran.
    virtual void Op() { ++calls; }
};
HOP_REGISTER(Derived)

class MoreDerived : public Derived {
    HOP_COMPONENT(MoreDerived, Derived)
  public:
    int moreCalls = 0;
    void Op() override { ++moreCalls; }
};
HOP_REGISTER(MoreDerived)

class Waiter : public Component {
    HOP_COMPONENT(Waiter, Component)
  public:
    std::vector<std::string> log;
    // Passes through the three kinds of wait in turn and logs the frame number after each. The
    // size of the log thus tells how far a run got: 1 after the start and 4 at the end.
    Routine Run() {
        log.push_back("start@" + std::to_string(Time::FrameCount()));
        co_await NextFrame{};
        log.push_back("frame@" + std::to_string(Time::FrameCount()));
        co_await WaitSeconds{0.1f};
        log.push_back("seconds@" + std::to_string(Time::FrameCount()));
        co_await NextPhysicsStep{};
        log.push_back("physics@" + std::to_string(Time::FrameCount()));
    }
};
HOP_REGISTER(Waiter)

// Writes its object's name to a shared log every frame, and leaves the frame list on the frame it is told to.
class Turn : public Component {
    HOP_COMPONENT(Turn, Component)
  public:
    std::string* log = nullptr;
    bool sleepNext = false;
    void OnFrame() override {
        *log += Owner()->Name();
        if (sleepNext) {
            sleepNext = false;
            SleepFrameHook();
        }
    }
};
HOP_REGISTER(Turn)

struct SceneTest : ::testing::Test {
    Scene scene;
    // One physics step per frame, so a wait for physics takes a predictable number of frames.
    void SetUp() override { scene.GetClock().fixedStep = 1.f / 60.f; }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            scene.Frame(1.f / 60.f);
    }
};

} // namespace

TEST_F(SceneTest, CloneRepointsInternalReferencesAndKeepsExternalOnes) {
    SceneObject* outside = scene.CreateObject("outside");
    SceneObject* root = scene.CreateObject("root");
    SceneObject* child = scene.CreateObject("child", root);
    auto* a = root->Add<Linker>();
    auto* b = child->Add<Linker>();
    a->target = child;
    a->peer = b;
    // Mixes a reference inside the cloned tree with one outside it, so a list has to be handled
    // entry by entry.
    a->many = {Ref<SceneObject>(child), Ref<SceneObject>(outside)};
    a->value = 7;
    b->target = outside;

    SceneObject* copy = scene.Clone(*root);
    ASSERT_NE(copy, nullptr);
    auto* ca = copy->Get<Linker>();
    SceneObject* cchild = copy->GetTransform().Child(0) ? &copy->GetTransform().Child(0)->Owner() : nullptr;
    ASSERT_NE(cchild, nullptr);
    EXPECT_EQ(ca->value, 7);
    // A reference to something inside the original tree must lead to its counterpart in the copy,
    // not back to the original child.
    EXPECT_EQ(ca->target.Get(), cchild);
    EXPECT_EQ(ca->peer.Get(), cchild->Get<Linker>());
    EXPECT_EQ(ca->many[0].Get(), cchild);
    // The outside object has no counterpart in the copy, so the reference is kept as it was.
    EXPECT_EQ(ca->many[1].Get(), outside);
    EXPECT_EQ(cchild->Get<Linker>()->target.Get(), outside);
}

TEST_F(SceneTest, InactiveCloneWaitsForActivationBeforeItsFirstFrame) {
    SceneObject* root = scene.CreateObject("t");
    root->Add<Linker>();
    // The copy takes over the inactive state, so the two frames below must not reach its
    // component.
    root->SetActive(false);
    SceneObject* copy = scene.Clone(*root);
    Frames(2);
    EXPECT_EQ(copy->Get<Linker>()->frames, 0);
    EXPECT_FALSE(copy->Get<Linker>()->HasStarted());
    copy->SetActive(true);
    Frames(1);
    EXPECT_EQ(copy->Get<Linker>()->frames, 1);
}

TEST_F(SceneTest, LookupsByExactClassAndSubclass) {
    SceneObject* o = scene.CreateObject("o");
    o->Add<MoreDerived>();
    EXPECT_NE(o->Get<Linker>(), nullptr);
    EXPECT_NE(o->Get<Derived>(), nullptr);
    // Get accepts a subclass of the class asked for, while GetExact wants the very class, and the
    // object holds a MoreDerived.
    EXPECT_EQ(o->GetExact<Derived>(), nullptr);
    EXPECT_NE(o->GetExact<MoreDerived>(), nullptr);
}

TEST_F(SceneTest, DescendantSearchOrderAndInactiveRule) {
    SceneObject* root = scene.CreateObject("root");
    SceneObject* a = scene.CreateObject("a", root);
    SceneObject* a1 = scene.CreateObject("a1", a);
    SceneObject* b = scene.CreateObject("b", root);
    // Components are added in an order unlike the expected result, so the search has to follow the
    // hierarchy: parent first, then its children, then the next sibling.
    for (SceneObject* o : {b, a1, a})
        o->Add<Linker>();
    auto all = root->GetAllInDescendants<Linker>();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0]->Owner(), a);
    EXPECT_EQ(all[1]->Owner(), a1);
    EXPECT_EQ(all[2]->Owner(), b);
    a->SetActive(false);
    // Switching off a also hides a1 below it, which leaves b. Passing true brings the inactive
    // ones back in.
    EXPECT_EQ(root->GetAllInDescendants<Linker>().size(), 1u);
    EXPECT_EQ(root->GetAllInDescendants<Linker>(true).size(), 3u);
    EXPECT_EQ(root->GetInDescendants<Linker>()->Owner(), b);
}

// Searches skip a class the scene lacks; what the scene holds of a class, and of its bases, follows every way
// a component comes (added, cloned) and goes (destroyed alone, with its object at once or at the frame's
// end).
TEST_F(SceneTest, WhatTheSceneHoldsFollowsComponentsComingAndGoing) {
    auto holds = [&] {
        return std::vector<int>{scene.Holding(Linker::StaticType()), scene.Holding(Derived::StaticType()),
                                scene.Holding(MoreDerived::StaticType())};
    };
    using Holds = std::vector<int>;
    EXPECT_EQ(holds(), (Holds{0, 0, 0}));
    EXPECT_FALSE(scene.MayHold(Linker::StaticType()));
    EXPECT_EQ(scene.Find<Linker>(), nullptr);

    SceneObject* root = scene.CreateObject("root");
    SceneObject* kid = scene.CreateObject("kid", root);
    auto* deep = kid->Add<MoreDerived>();
    EXPECT_EQ(holds(), (Holds{1, 1, 1}));
    EXPECT_EQ(scene.Find<Derived>(), deep);

    SceneObject* copy = scene.Clone(*root);
    EXPECT_EQ(holds(), (Holds{2, 2, 2}));
    scene.DestroyNow(deep);
    EXPECT_EQ(holds(), (Holds{1, 1, 1})) << "the clone's copy stays";
    ASSERT_EQ(scene.FindAll<MoreDerived>().size(), 1u);
    EXPECT_EQ(scene.FindAll<MoreDerived>()[0]->Owner()->Parent(), copy);

    auto* plain = root->Add<Linker>();
    scene.DestroyNow(copy);
    EXPECT_EQ(holds(), (Holds{1, 0, 0}));
    EXPECT_EQ(scene.Find<Derived>(), nullptr);
    EXPECT_EQ(scene.Find<Linker>(), plain);

    scene.Destroy(root);
    EXPECT_EQ(holds(), (Holds{1, 0, 0})) << "until the end of the frame";
    Frames(1);
    EXPECT_EQ(holds(), (Holds{0, 0, 0}));
    EXPECT_EQ(scene.Find<Linker>(true), nullptr);
}

TEST_F(SceneTest, DestructionKinds) {
    SceneObject* deferred = scene.CreateObject("deferred");
    SceneObject* now = scene.CreateObject("now");
    SceneObject* kid = scene.CreateObject("kid", now);
    SceneObject* later = scene.CreateObject("later");
    Ref<SceneObject> rd(deferred), rn(now), rk(kid), rl(later);

    scene.Destroy(deferred);
    scene.Destroy(deferred); // twice is harmless
    scene.DestroyNow(now);
    scene.DestroyAfter(later, 0.5f);
    // The deferred object lives on until a frame runs, while the one destroyed at once is gone
    // together with its child.
    EXPECT_TRUE(rd);
    EXPECT_FALSE(rn);
    EXPECT_FALSE(rk);
    EXPECT_EQ(scene.FindObject("kid"), nullptr);
    Frames(1);
    EXPECT_FALSE(rd);
    EXPECT_TRUE(rl);
    // 29 frames have now run, which is about 0.483 s and still short of 0.5 s.
    Frames(28); // the clock reaches 0.5 s in frame 30
    EXPECT_TRUE(rl);
    Frames(1);
    EXPECT_FALSE(rl);
}

TEST_F(SceneTest, RoutineWaitsAndEndRules) {
    SceneObject* o = scene.CreateObject("o");
    auto* w = o->Add<Waiter>();
    scene.Frame(1.f / 60.f); // frame 1
    w->StartRoutine(w->Run());
    // StartRoutine runs the body up to its first co_await before it returns, so the first entry
    // carries the current frame.
    EXPECT_EQ(w->log, (std::vector<std::string>{"start@1"}));
    Frames(1);
    EXPECT_EQ(w->log.back(), "frame@2");
    // Frames 3 to 7. The wait began in frame 2 and 0.1 s is 6 frames, so it is not yet over.
    Frames(5);
    EXPECT_EQ(w->log.back(), "frame@2");
    Frames(1); // 0.1 s after frame 2 is frame 8
    EXPECT_EQ(w->log.back(), "seconds@8");
    Frames(1);
    EXPECT_EQ(w->log.back(), "physics@9");

    // Deactivation ends a routine for good; disabling the component does not.
    w->log.clear();
    w->StartRoutine(w->Run());
    // The routine has logged its start; the frame below adds the second entry in spite of the
    // component being disabled.
    w->SetEnabled(false);
    Frames(1);
    EXPECT_EQ(w->log.size(), 2u);
    o->SetActive(false);
    o->SetActive(true);
    // Enough frames for the rest of the routine to finish, had the deactivation merely paused it.
    Frames(20);
    EXPECT_EQ(w->log.size(), 2u);

    // Starting on an inactive object starts nothing and logs an error.
    o->SetActive(false);
    LogCapture cap;
    // The id returned for a routine that was not started converts to false.
    EXPECT_FALSE(w->StartRoutine(w->Run()));
    EXPECT_EQ(cap.Count(LogLevel::Error), 1);
}

TEST_F(SceneTest, StopOneOrAllRoutinesOfOneComponent) {
    auto* a = scene.CreateObject("a")->Add<Waiter>();
    auto* b = scene.CreateObject("b")->Add<Waiter>();
    RoutineId r1 = a->StartRoutine(a->Run());
    a->StartRoutine(a->Run());
    b->StartRoutine(b->Run());
    // The first routine is stopped while it waits for the next frame, so of a's two just the
    // second resumes.
    a->StopRoutine(r1);
    Frames(1);
    EXPECT_EQ(a->log.size(), 3u); // two starts, one resumed
    a->StopAllRoutines();
    Frames(1);
    // Stopping a's routines leaves b's alone; b has logged two entries and is now in its 0.1 s
    // wait.
    EXPECT_EQ(b->log.size(), 2u);
    Frames(10);
    EXPECT_EQ(a->log.size(), 3u);
    EXPECT_EQ(b->log.size(), 4u); // b ran to its end
}

TEST_F(SceneTest, TimedCallsRunInDueOrderInALaterFrameAndDieWithTheirComponent) {
    Registries registries({[](TypeRegistry& types) { types.AddMethod<Derived>("Op", &Derived::Op); }});
    SceneObject* o = scene.CreateObject("o");
    auto* d = o->Add<MoreDerived>();
    std::vector<int> order;
    d->Invoke(0.2f, [&] { order.push_back(2); });
    d->Invoke(0.1f, [&] { order.push_back(1); });
    d->Invoke(0.1f, [&] { order.push_back(11); });
    d->Invoke(0.f, [&] { order.push_back(0); });
    d->InvokeMethod("Op", 0.f);
    EXPECT_TRUE(order.empty());
    Frames(1);
    EXPECT_EQ(order, (std::vector<int>{0}));
    EXPECT_EQ(d->moreCalls, 1); // dispatched to the most derived operation
    EXPECT_EQ(d->calls, 0);
    Frames(12);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 11, 2}));

    d->Invoke(0.1f, [&] { order.push_back(99); });
    scene.Destroy(d);
    Frames(20);
    EXPECT_EQ(order.back(), 2);
}

TEST_F(SceneTest, ASleepingFrameHookComesBackAtItsOwnTurnWhenWoken) {
    std::string log;
    auto add = [&](const char* name) {
        Turn* t = scene.CreateObject(name)->Add<Turn>();
        t->log = &log;
        return t;
    };
    auto frame = [&] {
        log.clear();
        Frames(1);
        return log;
    };
    Turn* a = add("a");
    Turn* b = add("b");
    add("c");
    b->sleepNext = true;
    EXPECT_EQ(frame(), "abc"); // it leaves after its own turn
    EXPECT_EQ(frame(), "ac");
    add("d");
    b->WakeFrameHook();
    EXPECT_EQ(frame(), "abcd"); // not after the one added while it slept
    // Asleep and woken again before the list runs: it sleeps; woken twice: it runs once.
    b->SleepFrameHook();
    b->WakeFrameHook();
    b->SleepFrameHook();
    EXPECT_EQ(frame(), "acd");
    b->WakeFrameHook();
    b->WakeFrameHook();
    EXPECT_EQ(frame(), "abcd");
    // Switched off and on while asleep, it stays asleep until woken, then takes the turn of one switched on
    // anew (the last).
    b->SleepFrameHook();
    b->Owner()->SetActive(false);
    b->Owner()->SetActive(true);
    EXPECT_EQ(frame(), "acd");
    b->WakeFrameHook();
    EXPECT_EQ(frame(), "acdb");
    // Woken while switched off, it runs once switched on; woken and destroyed before the list runs, it is
    // gone.
    a->SleepFrameHook();
    a->Owner()->SetActive(false);
    a->WakeFrameHook();
    EXPECT_EQ(frame(), "cdb");
    a->Owner()->SetActive(true);
    EXPECT_EQ(frame(), "cdba");
    b->SleepFrameHook();
    b->WakeFrameHook();
    scene.DestroyNow(b->Owner());
    EXPECT_EQ(frame(), "cda");
}

TEST_F(SceneTest, ThrowingHookIsLoggedAndTheLoopGoesOn) {
    struct Thrower : Component {
        void OnFrame() override { throw std::runtime_error("boom"); }
    };
    // Thrower is not registered; add it directly through the base API.
    SceneObject* o = scene.CreateObject("o");
    auto* l = scene.CreateObject("l")->Add<Linker>();
    o->Add<Thrower>();
    LogCapture cap;
    Frames(2);
    EXPECT_EQ(l->frames, 2);
    EXPECT_TRUE(cap.Contains("boom"));
    EXPECT_FALSE(scene.QuitRequested());
}

TEST_F(SceneTest, AHookThatRunsOutOfMemoryEndsTheRunWithAFailure) {
    struct Hungry : Component {
        void OnFrame() override { throw std::bad_alloc(); }
    };
    scene.CreateObject("hungry")->Add<Hungry>();
    LogCapture cap;
    Frames(1);
    EXPECT_TRUE(cap.Contains("out of memory while running")) << cap.All();
    EXPECT_TRUE(cap.Contains("OnFrame on \"hungry\"")) << cap.All();
    EXPECT_TRUE(scene.QuitRequested());
    EXPECT_EQ(scene.QuitExitCode(), 1);
}

TEST_F(SceneTest, ParentingKeepsWorldPlacementOrLocalValues) {
    SceneObject* p = scene.CreateObject("p");
    p->GetTransform().SetPosition({10, 0, 0});
    p->GetTransform().SetLocalScale({2, 2, 2});
    p->GetTransform().SetRotation(Quat::Euler(0, 90, 0));
    SceneObject* c = scene.CreateObject("c");
    c->GetTransform().SetPosition({1, 2, 3});
    c->GetTransform().SetParent(&p->GetTransform(), true);
    // Attaching with true keeps the world placement, so the local values must absorb the parent's:
    // a world scale of 1 under a parent scale of 2 means a local scale of 0.5.
    EXPECT_EQ(c->GetTransform().Position(), Vec3(1, 2, 3));
    EXPECT_EQ(c->GetTransform().LossyScale(), Vec3(1, 1, 1));
    SceneObject* d = scene.CreateObject("d");
    d->GetTransform().SetPosition({1, 0, 0});
    d->GetTransform().SetParent(&p->GetTransform(), false);
    EXPECT_EQ(d->GetTransform().LocalPosition(), Vec3(1, 0, 0));
    // With false the local values stay and the world place follows: (1,0,0) is scaled to (2,0,0),
    // turned 90 degrees about y to (0,0,-2) and moved by the parent to (10,0,-2).
    EXPECT_EQ(d->GetTransform().Position(), Vec3(10, 0, -2));
    EXPECT_EQ(p->GetTransform().Child(1), &d->GetTransform());
    d->GetTransform().SetAsFirstSibling();
    EXPECT_EQ(d->GetTransform().SiblingIndex(), 0);
    // c is already a child of p, so p cannot go below it. The call refuses and returns false.
    EXPECT_FALSE(p->GetTransform().SetParent(&c->GetTransform())); // no cycles
}

namespace {
class Killer : public Component {
    HOP_COMPONENT(Killer, Component)
  public:
    Ref<SceneObject> victim;
    int steps = 0;
    // Destroys its victim, if there is one, from within a running routine, and may then stop its
    // own component's routines. A count of 1 means it ran up to the wait, and 2 that it was
    // resumed afterwards.
    Routine Run(bool stopSelf) {
        ++steps;
        if (SceneObject* v = victim.Get())
            GetScene().DestroyNow(v); // ends the victim's routines, not ours
        if (stopSelf)
            StopAllRoutines();
        // Stopping itself does not break off the code that is running; the routine still reaches
        // this wait but is not resumed from it.
        co_await NextFrame{};
        ++steps;
    }
};
HOP_REGISTER(Killer)
} // namespace

TEST_F(SceneTest, ARoutineEndingAnotherObjectsRoutinesKeepsRunningAndCanStopItself) {
    auto* victim = scene.CreateObject("victim")->Add<Waiter>();
    victim->StartRoutine(victim->Run());
    auto* k = scene.CreateObject("k")->Add<Killer>();
    k->victim = victim->Owner();
    // The first part runs inside this call, so the victim is destroyed while its own routine is
    // waiting. The frame below must then resume this one and not be upset by the routine that
    // vanished.
    k->StartRoutine(k->Run(false));
    Frames(1);
    EXPECT_EQ(k->steps, 2);

    // Has no victim, so the destroy step is skipped and stopping itself is tested alone.
    auto* k2 = scene.CreateObject("k2")->Add<Killer>();
    k2->StartRoutine(k2->Run(true));
    Frames(2);
    EXPECT_EQ(k2->steps, 1);
}

// Held frames: real time passes, nothing of the game does (hooks, routines, timed calls, the game clock and
// frame counter); a longer hold is not cut short by a shorter one; afterwards everything goes on in order.
TEST_F(SceneTest, HeldFramesStandStillAndThenGoOnInOrder) {
    SceneObject* o = scene.CreateObject("o");
    auto* l = o->Add<Linker>();
    auto* w = o->Add<Waiter>();
    int calls = 0;
    l->Invoke(0.05f, [&] { ++calls; });
    w->StartRoutine(w->Run());
    Frames(1);
    const int frames = l->frames;
    const double now = scene.GetClock().now, real = scene.GetClock().realNow;
    const int count = scene.GetClock().frameCount;
    scene.HoldFrames(3);
    scene.HoldFrames(2);
    EXPECT_EQ(scene.heldFrames(), 3);
    Frames(3);
    EXPECT_EQ(scene.heldFrames(), 0);
    EXPECT_EQ(l->frames, frames);
    EXPECT_EQ(scene.GetClock().now, now);
    EXPECT_EQ(scene.GetClock().frameCount, count);
    EXPECT_NEAR(scene.GetClock().realNow, real + 3 / 60.0, 1e-6);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(w->log, (std::vector<std::string>{"start@0", "frame@1"}));
    Frames(10);
    EXPECT_EQ(l->frames, frames + 10);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(w->log.size(), 4u) << "the routine went on as without the hold";
}

// The newest live scene is the current one, and a scene that ends is never current again, whatever order
// the scenes end in (a scene replaced while its successor is built ends before it).
namespace {
// A system that writes down the phases it takes part in.
struct PhaseLog : SceneSystem {
    std::vector<std::string>* seen = nullptr;
    void Note(const char* phase) { seen->push_back(phase); }
    void OnInput(Scene&) override { Note("input"); }
    void OnPhysicsStep(Scene&, float) override { Note("physics"); }
    void OnUiEvents(Scene&) override { Note("ui"); }
    void OnAfterFrame(Scene&) override { Note("after"); }
    void OnEndOfFrame(Scene&) override { Note("end"); }
    void OnRender(Scene&) override { Note("render"); }
};
// A system that adds a PhaseLog in one phase of its first frame, and may then put it first.
struct Adder : SceneSystem {
    std::string when;
    bool reorder = false;
    std::vector<std::string>* seen = nullptr;
    bool done = false;
    int calls = 0;
    void Maybe(Scene& scene, const char* phase) {
        ++calls;
        if (done || when != phase)
            return;
        done = true;
        auto log = std::make_unique<PhaseLog>();
        log->seen = seen;
        scene.AddSystem(std::move(log));
        if (reorder)
            scene.SetSystemOrder({typeid(PhaseLog), typeid(Adder)});
    }
    void OnInput(Scene& s) override { Maybe(s, "input"); }
    void OnPhysicsStep(Scene& s, float) override { Maybe(s, "physics"); }
    void OnUiEvents(Scene& s) override { Maybe(s, "ui"); }
    void OnAfterFrame(Scene& s) override { Maybe(s, "after"); }
    void OnEndOfFrame(Scene& s) override { Maybe(s, "end"); }
    void OnRender(Scene& s) override { Maybe(s, "render"); }
};
} // namespace

// A system added during a phase of the frame takes part from the next phase on, whatever the phase, and
// the phase goes on over the systems it started with even when the order is set anew meanwhile.
TEST(SceneSystems, ASystemAddedDuringAPhaseTakesPartFromTheNextPhaseOn) {
    struct Case {
        const char* phase;
        std::vector<std::string> seen; // by the added system over the rest of the first frame
    };
    const Case cases[] = {
        {"input", {"physics", "ui", "after", "end", "render"}},
        {"physics", {"ui", "after", "end", "render"}},
        {"ui", {"after", "end", "render"}},
        {"after", {"end", "render"}},
        {"end", {"render"}},
        {"render", {}},
    };
    for (const Case& c : cases)
        for (bool reorder : {false, true}) {
            SCOPED_TRACE(std::string(c.phase) + (reorder ? ", put first" : ""));
            Scene scene;
            scene.GetClock().fixedStep = 1.f / 60.f;
            std::vector<std::string> seen;
            auto adder = std::make_unique<Adder>();
            adder->when = c.phase;
            adder->reorder = reorder;
            adder->seen = &seen;
            Adder& added = *adder;
            scene.AddSystem(std::move(adder));
            scene.Frame(1.f / 60.f);
            EXPECT_TRUE(added.done);
            EXPECT_EQ(added.calls, 6); // once in each phase
            EXPECT_EQ(seen, c.seen);
            ASSERT_EQ(scene.Systems().size(), 2u);
            EXPECT_EQ(dynamic_cast<PhaseLog*>(scene.Systems()[0]) != nullptr, reorder);
            seen.clear();
            scene.Frame(1.f / 60.f);
            EXPECT_EQ(seen, (std::vector<std::string>{"input", "physics", "ui", "after", "end", "render"}));
        }
}

TEST(SceneCurrent, FollowsTheNewestLiveSceneWhateverOrderScenesEndIn) {
    Scene* const before = Scene::Current();
    auto older = std::make_unique<Scene>();
    auto newer = std::make_unique<Scene>();
    EXPECT_EQ(Scene::Current(), newer.get());
    older.reset();
    EXPECT_EQ(Scene::Current(), newer.get());
    newer.reset();
    EXPECT_EQ(Scene::Current(), before) << "an ended scene was left current";
    {
        Scene a;
        Scene b;
        Scene offline(false);
        EXPECT_EQ(Scene::Current(), &b) << "a scene that is not live never becomes current";
    }
    EXPECT_EQ(Scene::Current(), before);
}
