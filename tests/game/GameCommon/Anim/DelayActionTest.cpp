/*
 * Checks the scheduler that runs callbacks after a delay in real time, both through the shared
 * instance behind DelayDo and through a component added to an object. The tests register
 * callbacks, advance the scene's virtual clock frame by frame and compare the recorded calls. Most
 * run one frame before registering, so the first frame that can deliver is frame 2.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include "AnimTestScene.h"
#include "GameCommon/Anim/DelayAction.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {
struct DelayActionTest : AnimTestScene {
    std::vector<std::string> calls;
    // Records the label with the frame in which the callback ran, so "b@2" checks order and timing
    // in one comparison.
    Callback Note(std::string s) {
        return [this, s] { calls.push_back(s + "@" + std::to_string(Time::FrameCount())); };
    }
};
} // namespace

TEST_F(DelayActionTest, InstanceIsMadeOnceAndAgainAfterItsObjectIsDestroyed) {
    DelayAction* a = DelayAction::instance();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->Owner()->Name(), "DelayAction");
    EXPECT_EQ(DelayAction::instance(), a);

    DelayAction::DelayDo(1, Note("dropped"));
    // The pending action goes away with its component. The 100 frames of 0.05 s below cover 5 s,
    // well past its delay of 1 s.
    scene.DestroyNow(a->Owner());
    DelayAction* b = DelayAction::instance();
    ASSERT_NE(b, nullptr);
    EXPECT_NE(b, a);
    EXPECT_EQ(b->PendingCount(), 0u);
    Frames(100, 0.05f);
    EXPECT_TRUE(calls.empty());
}

TEST_F(DelayActionTest, ActionsRunOnceByRealTimeInRegistrationOrder) {
    scene.Frame(0.1f);
    DelayAction::DelayDo(0.3f, Note("b"));
    DelayAction::DelayDo(0.2f, Note("a"));
    DelayAction::DelayDo(0.5f, Note("c"));
    // One long frame makes all three due at once: they run in the order they were registered.
    scene.Frame(1.f);
    EXPECT_EQ(calls, (std::vector<std::string>{"b@2", "a@2", "c@2"}));
    // More frames after the delivery would reveal an action that stays in the list and runs again.
    Frames(5, 0.1f);
    EXPECT_EQ(calls.size(), 3u);
}

// At scale 0 scaled time stands still, so a check based on it would never deliver. After two
// frames 0.2 s have passed, short of 0.25.
TEST_F(DelayActionTest, DueCheckUsesRealTimeNotScaledTime) {
    scene.Frame(0.1f);
    Time::SetScale(0);
    DelayAction::DelayDo(0.25f, Note("x"));
    Frames(2, 0.1f);
    EXPECT_TRUE(calls.empty());
    scene.Frame(0.1f); // 0.3 s of real time have passed
    EXPECT_EQ(calls, (std::vector<std::string>{"x@4"}));
}

// The pass has to cope with its list growing while it runs: "inner" is due at once and is picked
// up in the same pass, while "later" stays pending.
TEST_F(DelayActionTest, ZeroDelayFromInsideAnActionRunsInTheSamePass) {
    scene.Frame(0.1f);
    DelayAction::DelayDo(0.1f, [this] {
        calls.push_back("outer");
        DelayAction::DelayDo(0, [this] { calls.push_back("inner"); });
        DelayAction::DelayDo(1, [this] { calls.push_back("later"); });
    });
    scene.Frame(0.1f);
    EXPECT_EQ(calls, (std::vector<std::string>{"outer", "inner"}));
}

// An exception is caught per action, so it costs neither the pass nor the actions behind it. The
// empty callback is skipped without an error, which is why the count is one, and all four entries
// are gone afterwards.
TEST_F(DelayActionTest, ThrowingActionIsLoggedAndTheRestStillRun) {
    LogCapture log;
    scene.Frame(0.1f);
    DelayAction::DelayDo(0, Note("a"));
    DelayAction::DelayDo(0, [] { throw std::runtime_error("boom"); });
    DelayAction::DelayDo(0, Callback());
    DelayAction::DelayDo(0, Note("b"));
    scene.Frame(0.1f);
    EXPECT_EQ(calls, (std::vector<std::string>{"a@2", "b@2"}));
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("[MSG:boom]\t"));
    EXPECT_EQ(DelayAction::instance()->PendingCount(), 0u);
}

TEST_F(DelayActionTest, ActionsWaitWhileTheObjectIsInactiveAndAreLostWithIt) {
    SceneObject* o = scene.CreateObject("holder");
    DelayAction* d = o->Add<DelayAction>();
    scene.Frame(0.1f);
    // Due after 0.1 s, but frames 2 to 6 pass with the object inactive, so it is delivered in
    // frame 7, the first active one.
    d->DelayDoAction(0.1f, Note("waited"));
    o->SetActive(false);
    Frames(5, 0.1f);
    EXPECT_TRUE(calls.empty());
    o->SetActive(true);
    scene.Frame(0.1f);
    EXPECT_EQ(calls, (std::vector<std::string>{"waited@7"}));

    // The object is destroyed before the 0.3 s are over, and the action is dropped, not delivered
    // early.
    d->DelayDoAction(0.3f, Note("lost"));
    scene.Destroy(o);
    Frames(3, 0.1f);
    EXPECT_EQ(calls.size(), 1u);
}

// The callback frees the component whose pass is running. The pass must notice this and stop
// without touching its members again, so "second" is lost although it was due.
TEST_F(DelayActionTest, ActionThatDestroysItsSchedulerEndsThePass) {
    SceneObject* o = scene.CreateObject("holder");
    DelayAction* d = o->Add<DelayAction>();
    scene.Frame(0.1f);
    d->DelayDoAction(0, [this, o] {
        calls.push_back("first");
        scene.DestroyNow(o);
    });
    d->DelayDoAction(0, Note("second"));
    scene.Frame(0.1f);
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
}
