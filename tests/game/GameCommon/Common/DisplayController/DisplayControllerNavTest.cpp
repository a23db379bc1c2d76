/*
 * Drives the navigation stack on a virtual clock and compares the recorded hooks with exact lists,
 * so a changed order or an extra hook fails a test. A load call returns the display first and its
 * hooks run in later frames, which is why frames pass between a load and its check. Taking the
 * journal also empties it: a take whose result is dropped discards the set-up hooks, and the next
 * one covers just the step under test. The later tests overlap loads, destroy the animation during
 * a switch and make hooks throw, to show that the stack still reaches a settled state.
 */
#include <algorithm>
#include <functional>
#include <new>
#include <stdexcept>

#include "NavFixture.h"
#include "engine/core/Log.h"

using namespace navtest;
using V = std::vector<std::string>;

// With no animation there is no phase to wait for, so one frame after the call is enough for the
// three load hooks to run back to back.
TEST_F(NavFixture, FirstLoadWithoutAnimationRunsTheLoadHooksTogetherAfterTheDelay) {
    auto* a = nav->LoadDisplay<RecDisplay>("A", false, nullptr, true);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->Owner()->Name(), "RecDisplay");
    EXPECT_EQ(a->Owner()->Parent(), nav->Owner());
    EXPECT_TRUE(Take().empty()); // returned before any of its hooks
    Frames(1);
    EXPECT_EQ(Take(), (V{"A.WillLoad", "A.DidLoad", "A.LoadedEnd"}));
    EXPECT_EQ(nav->GetPeek(), a);
    EXPECT_EQ(nav->LoadDisplay<RecDisplay>(false)->displayId(), "RecDisplay"); // the class name by default
}

// The phases take 0.1 + 0.3 + 0.1 = 0.5 s, and A's delete hook follows some time after A is
// hidden, so one second covers the whole sequence.
TEST_F(NavFixture, SwitchWithAnimationFollowsTheFixedHookSequence) {
    auto* a = nav->LoadDisplay<RecDisplay>("A", false, nullptr, true);
    Frames(2);
    AddAnim(0.1f, 0.3f, 0.1f);
    Take();
    auto* b = nav->LoadDisplay<RecDisplay>("B", true, nullptr, true);
    Seconds(1.f);
    EXPECT_EQ(Take(),
              (V{"anim.show", "anim.showEnd", "anim.loading", "A.WillHide", "B.WillLoad", "anim.loadingEnd",
                 "B.DidLoad", "anim.hide", "A.DidHide", "anim.hideEnd", "B.LoadedEnd", "A.Delete"}));
    // The delete hook does not take A off the stack or free it: the same pointer is still at index
    // 0, with B at index 1.
    EXPECT_EQ(nav->Stack(), (std::vector<DisplayController*>{a, b})); // A stays below B
    EXPECT_EQ(nav->GetIndex(b), 1);
}

// The show phase takes no time, so will-load comes early in the 0.3 s (18 frame) loading phase.
// The empty take is at frame 2 + 15 = 17, and the next one, at frame 23, is past the end.
TEST_F(NavFixture, DidLoadWaitsForTheInLoadingPhaseOrFollowsWillLoadAtOnce) {
    nav->LoadDisplay<RecDisplay>("A", false, nullptr, true);
    Frames(2);
    AddAnim(0, 0.3f, 0);
    Take();
    nav->LoadDisplay<RecDisplay>("B", true, nullptr, true);
    Frames(2);
    V j = Take();
    ASSERT_FALSE(j.empty());
    EXPECT_EQ(j.back(), "B.WillLoad");
    Seconds(0.25f);
    EXPECT_TRUE(Take().empty());
    Seconds(0.1f);
    j = Take();
    ASSERT_GE(j.size(), 2u);
    EXPECT_EQ(j[0], "anim.loadingEnd");
    EXPECT_EQ(j[1], "B.DidLoad");

    // This replaces the stack's animation with one whose phases end inside the call. The loading
    // phase is then over before C's will-load, so did-load has nothing left to wait for.
    AddAnim(0, 0, 0);
    nav->LoadDisplay<RecDisplay>("C", true, nullptr, true);
    Frames(1);
    EXPECT_EQ(Take(),
              (V{"anim.show", "anim.showEnd", "anim.loading", "anim.loadingEnd", "B.WillHide", "C.WillLoad",
                 "C.DidLoad", "anim.hide", "anim.hideEnd", "C.LoadedEnd", "B.DidHide"}));
}

// The last argument of the second load is false, which keeps A: it gets no will-hide, and no
// delete hook even after a full second.
TEST_F(NavFixture, KeepingThePreviousDisplayGivesItOnlyDidHide) {
    nav->LoadDisplay<RecDisplay>("A", false, nullptr, true);
    Frames(2);
    Take();
    nav->LoadDisplay<RecDisplay>("B", false, nullptr, false);
    Seconds(1.f);
    EXPECT_EQ(Take(), (V{"B.WillLoad", "B.DidLoad", "B.LoadedEnd", "A.DidHide"}));
}

TEST_F(NavFixture, ReloadingAPendingDisplayDeletesItAtOnceAndCancelsTheDeletion) {
    auto* a = nav->LoadDisplay<RecDisplay>("A", false, nullptr, true);
    Frames(2);
    nav->LoadDisplay<RecDisplay>("B", false, nullptr, true);
    Frames(2);
    // The flag marks a deletion that is scheduled but has not run yet; the reload below must find
    // A in this state.
    ASSERT_TRUE(a->delayDelete);
    Take();
    auto* again = nav->LoadDisplay<RecDisplay>("A", false, nullptr, true);
    EXPECT_EQ(again, a);
    EXPECT_EQ(Take(), (V{"A.Delete"})); // inside the load call, before anything else
    EXPECT_FALSE(a->delayDelete);
    Seconds(1.f);
    V j = Take();
    // The first delete hook was already taken above. If the old timer were still running, it would
    // fire within this second and be counted here.
    EXPECT_EQ(std::count(j.begin(), j.end(), "A.Delete"), 0);
    EXPECT_EQ(std::count(j.begin(), j.end(), "B.Delete"), 1);
    EXPECT_EQ(nav->Stack().size(), 2u); // moved to the top, never twice
    EXPECT_EQ(nav->GetPeek(), a);
    EXPECT_EQ(nav->Displays().size(), 2u);
}

// The deletion delay is 0.5 s. The first one is cancelled after 0.3 s, so a resumed timer would
// fire 0.2 s after the second hiding, inside the 0.35 s checked first. A restarted timer fires
// between 0.35 s and 0.65 s, which is the second check.
TEST_F(NavFixture, ALaterHidingWaitsTheFullDeletionTimeAfterACancelledOne) {
    auto* a = nav->LoadDisplay<RecDisplay>("A", false, nullptr, true);
    Frames(2);
    nav->LoadDisplay<RecDisplay>("B", false, nullptr, true); // A's deletion starts
    Seconds(0.3f);
    nav->LoadDisplay<RecDisplay>("A", false, nullptr, true); // and is cancelled after 0.3 s
    Frames(2);
    // Drops the delete hook that reloading A ran at once, so that the counts below see the timed
    // deletion alone.
    Take();
    nav->LoadDisplay<RecDisplay>("B", false, nullptr, true); // A hidden again
    Seconds(0.35f);
    V early = Take();
    EXPECT_EQ(std::count(early.begin(), early.end(), "A.Delete"), 0)
        << "deleted after what was left of 0.5 s";
    Seconds(0.3f);
    V later = Take();
    EXPECT_EQ(std::count(later.begin(), later.end(), "A.Delete"), 1);
    EXPECT_FALSE(a->delayDelete);
}

// A plays both parts of the switch, the display that leaves and the one that arrives. Its hooks
// interleave just as those of A and B do in an animated switch, with the delayed delete hook last.
TEST_F(NavFixture, ReloadingTheTopDisplayRebuildsItInPlace) {
    nav->LoadDisplay<RecDisplay>("A", false, nullptr, true);
    Frames(2);
    AddAnim(0.05f, 0.05f, 0.05f);
    Take();
    nav->LoadDisplay<RecDisplay>("A", true, nullptr, true);
    Seconds(1.f);
    V j = Take();
    // Leaves out the animation's own entries, which start with "anim.", as their order is checked
    // elsewhere.
    V hooks;
    for (auto& s : j)
        if (s.rfind("A.", 0) == 0)
            hooks.push_back(s);
    EXPECT_EQ(hooks, (V{"A.WillHide", "A.WillLoad", "A.DidLoad", "A.DidHide", "A.LoadedEnd", "A.Delete"}));
}

// The hook is recorded before it throws, so it still shows in the journal. The stack catches the
// exception, logs one error and carries on with the remaining hooks.
TEST_F(NavFixture, AFailingWillLoadStillLeadsToDidLoadAndLoadedEnd) {
    nav->LoadDisplay<RecDisplay>(
        "A", false, [](RecDisplay* d) { d->throwOnWillLoad = true; }, true);
    engine::LogCapture log;
    Frames(2);
    EXPECT_EQ(Take(), (V{"A.WillLoad", "A.DidLoad", "A.LoadedEnd"}));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
}

// A failing DidLoad is logged naming the display and the load still ends; memory running out also ends the
// run with a failure, since the display is missing what it was building.
TEST_F(NavFixture, AFailingDidLoadIsLoggedAndRunningOutOfMemoryEndsTheRun) {
    // A run that ends must also report exit code 1; otherwise the code stays 0.
    const struct {
        const char* name;
        std::function<void()> fail;
        const char* logged;
        bool endsRun;
    } cases[] = {
        {"failure", [] { throw std::runtime_error("broken did-load"); },
         "RecDisplay DidLoadDisplay failed: broken did-load", false},
        {"out of memory", [] { throw std::bad_alloc(); },
         "out of memory while loading the display RecDisplay", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A quit request belongs to the scene, so a new one for every case keeps the result of one
        // case out of the next.
        engine::Scene fresh;
        fresh.GetClock().fixedStep = 1.f / 60.f;
        auto* stack = fresh.CreateObject("Nav")->Add<DisplayControllerNav>();
        Journal().clear();
        // The callback gets the display before its hooks run, which makes it the place to plant
        // the failure.
        stack->LoadDisplay<RecDisplay>(
            "A", false, [&](RecDisplay* d) { d->duringDidLoad = c.fail; }, true);
        engine::LogCapture log;
        for (int i = 0; i < 2; ++i)
            fresh.Frame(1.f / 60.f);
        EXPECT_EQ(Take(), (V{"A.WillLoad", "A.DidLoad", "A.LoadedEnd"}));
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1) << log.All();
        EXPECT_TRUE(log.Contains(c.logged)) << log.All();
        EXPECT_EQ(fresh.QuitRequested(), c.endsRun);
        EXPECT_EQ(fresh.QuitExitCode(), c.endsRun ? 1 : 0);
    }
}

// OtherDisplay derives from RecDisplay and is loaded under the same id "A", so a lookup that
// accepted derived classes, or compared ids alone, could mix up the two.
TEST_F(NavFixture, FindingIsByExactClassAndIdAndIndexOfAStrangerIsZero) {
    auto* a = nav->LoadDisplay<RecDisplay>("A", false, nullptr, true);
    auto* a2 = nav->LoadDisplay<RecDisplay>("A2", false, nullptr, true);
    auto* o = nav->LoadDisplay<OtherDisplay>("A", false, nullptr, true);
    Frames(4); // one switch after the other
    EXPECT_NE(a, a2);
    EXPECT_NE(static_cast<DisplayController*>(o), a);
    EXPECT_EQ(nav->FindDisplay<RecDisplay>("A"), a);
    EXPECT_EQ(nav->FindDisplay<OtherDisplay>("A"), o);
    // Without an id the lookup goes by class alone and gives the first of the two RecDisplays.
    EXPECT_EQ(nav->FindDisplay<RecDisplay>(), a);
    // The stack was a, a2, o; without a, a2 moves to index 0 and o to 1. A removed display also
    // reports 0, so index 0 does not prove that a display is on the stack.
    nav->Remove(a);
    EXPECT_EQ(nav->GetIndex(a), 0);
    EXPECT_EQ(nav->GetIndex(o), 1);
    EXPECT_EQ(nav->GetIndex(a2), 0);
    EXPECT_EQ(a->parentNav(), nav);
}

// Going back does all its work inside the call: no frame passes before the hooks are taken, and
// B's delete hook runs without the usual delay.
TEST_F(NavFixture, GoingBackClosesTheTopAndReactivatesTheOneBelow) {
    nav->LoadDisplay<RecDisplay>("A", false, nullptr, true);
    Frames(2);
    nav->LoadDisplay<RecDisplay>("B", false, nullptr, true);
    Frames(2);
    Take();
    nav->GoBackToPreDC();
    EXPECT_EQ(Take(), (V{"B.WillHide", "B.DidHide", "B.Delete", "A.WillLoad", "A.DidLoad", "A.LoadedEnd"}));
    EXPECT_EQ(nav->Stack().size(), 1u);
    nav->GoBackToPreDC();
    nav->GoBackToPreDC(); // empty now: nothing happens
    // The capture starts after the stack has been emptied, so the one warning comes from a single
    // call on an empty stack.
    engine::LogCapture log;
    nav->GoBackToPreDC();
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
    EXPECT_EQ(nav->GetPeek(), nullptr);
}

// The hooks run inside the call, one display after the other from the bottom of the stack up. The
// stack is emptied, but both displays stay in the separate list that Displays() returns.
TEST_F(NavFixture, ReleaseAllHidesAndDeletesEveryDisplay) {
    nav->LoadDisplay<RecDisplay>("A", false, nullptr, true);
    nav->LoadDisplay<RecDisplay>("B", false, nullptr, false);
    Frames(2);
    Take();
    nav->ReleaseAll();
    EXPECT_EQ(Take(), (V{"A.WillHide", "A.DidHide", "A.Delete", "B.WillHide", "B.DidHide", "B.Delete"}));
    EXPECT_TRUE(nav->Stack().empty());
    EXPECT_EQ(nav->Displays().size(), 2u);
}

// The reference turns false once its object is gone. A destroyed object is freed at the end of the
// frame, hence the one frame before the check.
TEST_F(NavFixture, DestroyingTheStackTakesItsAnimationAlong) {
    engine::Ref<engine::SceneObject> anim(AddAnim(0, 0, 0)->Owner());
    scene.Destroy(nav->Owner());
    Frames(1);
    EXPECT_FALSE(anim);
}

TEST_F(NavFixture, ALoadDuringASwitchWaitsUntilThatSwitchHasRunEveryHook) {
    nav->LoadDisplay<RecDisplay>("A", false, nullptr, true);
    Frames(2);
    AddAnim(0.1f, 0.2f, 0.1f);
    Take();
    auto* b = nav->LoadDisplay<RecDisplay>("B", true, nullptr, true);
    Seconds(0.15f); // B's show phase is over, its in-loading phase runs
    bool cInit = false;
    // C without the animation: its choice must not leak into B's switch, nor B's flags into C's.
    auto* c = nav->LoadDisplay<RecDisplay>(
        "C", false, [&](RecDisplay*) { cInit = true; }, true);
    // The display object exists as soon as the load is asked for, but its init callback and its
    // place on the stack wait until its own switch starts.
    ASSERT_NE(c, nullptr);
    EXPECT_NE(c, b);
    EXPECT_FALSE(cInit);
    EXPECT_TRUE(nav->switching());
    EXPECT_EQ(nav->pendingLoads(), 1u);
    EXPECT_EQ(nav->GetPeek(), b); // C is not on the stack before its load starts
    // B's switch ends about 0.4 s after its load and C's follows. A is hidden at about 0.3 s and B
    // just after 0.4 s, so their delete hooks come near 0.8 s and 0.9 s, in that order and before
    // the 1.15 s reached here.
    Seconds(1.f);
    EXPECT_TRUE(cInit);
    EXPECT_EQ(Take(),
              (V{"anim.show", "anim.showEnd", "anim.loading", "A.WillHide", "B.WillLoad", "anim.loadingEnd",
                 "B.DidLoad", "anim.hide", "A.DidHide", "anim.hideEnd", "B.LoadedEnd", "B.WillHide",
                 "C.WillLoad", "C.DidLoad", "C.LoadedEnd", "B.DidHide", "A.Delete", "B.Delete"}));
    EXPECT_FALSE(nav->switching());
    EXPECT_EQ(nav->Stack(), (std::vector<DisplayController*>{nav->FindDisplay<RecDisplay>("A"), b, c}));
}

TEST_F(NavFixture, LoadsAskedForInsideAHookRunInOrderAfterTheSwitch) {
    AddAnim(0, 0.1f, 0);
    nav->LoadDisplay<RecDisplay>("A", true, nullptr, true);
    Frames(1);
    // Asked for twice while A's in-loading phase runs: B then A again (a rebuild in place), in that order.
    nav->LoadDisplay<RecDisplay>("B", true, nullptr, true);
    nav->LoadDisplay<RecDisplay>("A", true, nullptr, true);
    EXPECT_EQ(nav->pendingLoads(), 2u);
    Seconds(1.f);
    const V j = Take();
    std::vector<std::string> loads; // the will-load and loaded-end hooks, in order
    for (const std::string& h : j)
        if (h.ends_with(".WillLoad") || h.ends_with(".LoadedEnd"))
            loads.push_back(h);
    EXPECT_EQ(loads,
              (V{"A.WillLoad", "A.LoadedEnd", "B.WillLoad", "B.LoadedEnd", "A.WillLoad", "A.LoadedEnd"}));
    // Three loads give three complete animations: the second request for A is neither dropped nor
    // merged with the first.
    EXPECT_EQ(std::count(j.begin(), j.end(), "anim.show"), 3);
    EXPECT_EQ(std::count(j.begin(), j.end(), "anim.hideEnd"), 3);
    EXPECT_EQ(nav->GetPeek(), nav->FindDisplay<RecDisplay>("A"));
    EXPECT_EQ(nav->pendingLoads(), 0u);
}

// The animation is destroyed at 0.2 s, inside a loading phase that would last until 0.6 s, so the
// end callback the switch waits for does not come. The next load has to give that switch up
// instead of queueing behind it.
TEST_F(NavFixture, ASwitchWhoseAnimationWasDestroyedDoesNotHoldBackTheNextLoad) {
    RecSwitchAnim* anim = AddAnim(0.1f, 0.5f, 0.1f);
    nav->LoadDisplay<RecDisplay>("A", true, nullptr, true);
    Seconds(0.2f);
    scene.Destroy(anim->Owner());
    Frames(1);
    engine::LogCapture log;
    nav->LoadDisplay<RecDisplay>("B", false, nullptr, true);
    EXPECT_EQ(log.lines.size(), 2u) << log.All(); // "toload" and the line that gives the old switch up
    // Discards what A's unfinished switch recorded; B's hooks have not run yet, as the load
    // returns before them.
    Take();
    Seconds(0.1f);
    EXPECT_EQ(Take(), (V{"A.WillHide", "B.WillLoad", "B.DidLoad", "B.LoadedEnd", "A.DidHide"}));
}

// A load queued behind a switch whose animation is then destroyed starts by itself: nothing else may ever
// ask for a load, and a step of the given-up switch that was still scheduled does not run into it.
TEST_F(NavFixture, ALoadQueuedBehindASwitchThatLostItsAnimationStartsWithoutAnotherLoad) {
    RecSwitchAnim* anim = AddAnim(0.05f, 0.5f, 0.1f);
    nav->LoadDisplay<RecDisplay>("A", true, nullptr, true);
    Seconds(0.05f); // A's show phase has ended; its will-load step is scheduled
    nav->LoadDisplay<RecDisplay>("B", false, nullptr, true);
    EXPECT_EQ(nav->pendingLoads(), 1u);
    const V before = Take();
    // These two checks make sure the test stopped at the right moment: the show phase is over, but
    // A's will-load has not run. Outside that gap no scheduled step would be left to test.
    ASSERT_NE(std::find(before.begin(), before.end(), "anim.showEnd"), before.end());
    ASSERT_EQ(std::find(before.begin(), before.end(), "A.WillLoad"), before.end());
    // Destroys the animation at once rather than at the end of a frame, so that A's step is still
    // waiting when it goes.
    scene.DestroyNow(anim->Owner());
    Seconds(0.5f);
    const V hooks = Take();
    EXPECT_EQ(std::count(hooks.begin(), hooks.end(), "A.WillLoad"), 0) << "a step of the given-up switch ran";
    EXPECT_NE(std::find(hooks.begin(), hooks.end(), "B.LoadedEnd"), hooks.end());
    EXPECT_FALSE(nav->switching());
    EXPECT_EQ(nav->pendingLoads(), 0u);
    EXPECT_EQ(nav->GetPeek(), nav->FindDisplay<RecDisplay>("B"));
}
