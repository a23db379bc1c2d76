/*
 * Checks the tweens for position, rotation and scale: when they write, when they end and what a
 * stop, an inactive object or a destroyed target does to them. A tween writes once inside the call
 * and then once per frame. A plain callback comes from the tween itself and is lost when it is
 * stopped, while an ensured one is handed to a DelayAction on the same object and follows real
 * time. SetUp() runs frame 1, so the expected frame numbers count from there.
 */
#include <vector>

#include "AnimTestScene.h"
#include "GameCommon/Anim/TransformAnim.h"

using namespace engine;

namespace {
struct TransformAnimTest : AnimTestScene {
    SceneObject* holder = nullptr;
    TransformAnim* anim = nullptr;
    SceneObject* target = nullptr;
    // Frame numbers in which the callback arrived, so one comparison checks both how often and
    // when it came.
    std::vector<int> endFrames;
    Callback OnEnd() {
        return [this] { endFrames.push_back(Time::FrameCount()); };
    }
    void SetUp() override {
        AnimTestScene::SetUp();
        holder = scene.CreateObject("holder");
        anim = holder->Add<TransformAnim>();
        target = scene.CreateObject("target");
        scene.Frame(0.125f); // the last frame's duration that the first step uses
    }
    Transform* T() { return &target->GetTransform(); }
};
} // namespace

TEST_F(TransformAnimTest, WritesOncePerFrameFromTheCallAndEndsTheFrameAfterTheLastWrite) {
    anim->SetCurve(Curve::Linear());
    RoutineId id = anim->MoveTo(T(), {8, 0, 0}, 0.5f, OnEnd(), true, false);
    EXPECT_TRUE(id);
    EXPECT_EQ(T()->LocalPosition(), Vec3(2, 0, 0)); // 0.125 of 0.5 s, written inside the call
    const float expected[] = {4, 6, 8, 8};          // the last write evaluates the curve past its end
    for (float x : expected) {
        scene.Frame(0.125f);
        EXPECT_EQ(T()->LocalPosition(), Vec3(x, 0, 0)) << "frame " << Time::FrameCount();
        EXPECT_TRUE(endFrames.empty());
    }
    // Moves the target away from its end position, so that a write in the end frame would show.
    T()->SetLocalPosition({-1, 0, 0});
    scene.Frame(0.125f);
    EXPECT_EQ(endFrames, (std::vector<int>{6}));
    EXPECT_EQ(T()->LocalPosition(), Vec3(-1, 0, 0)); // no write in the end frame
    Frames(5, 0.125f);
    EXPECT_EQ(endFrames.size(), 1u);
}

TEST_F(TransformAnimTest, EnsuredCallbackComesOnTimeEvenAfterAStop) {
    // The callback is ensured by default, as its arrival after the stop shows.
    anim->MoveTo(T(), {10, 0, 0}, 0.5f, OnEnd());
    Vec3 first = T()->Position();
    EXPECT_GT(first.x, 0.f);
    scene.Frame(0.125f);
    anim->StopAllAnim();
    Vec3 stopped = T()->Position();
    Frames(2, 0.125f);
    EXPECT_EQ(T()->Position(), stopped);
    EXPECT_TRUE(endFrames.empty());
    scene.Frame(0.125f); // 0.5 s of real time since the call
    // Four frames of 0.125 s after the call in frame 1 make 0.5 s, so it arrives in frame 5. The
    // plain callback of an equally long tween comes one frame later.
    EXPECT_EQ(endFrames, (std::vector<int>{5}));
    Frames(8, 0.125f);
    EXPECT_EQ(endFrames.size(), 1u);
}

TEST_F(TransformAnimTest, PlainCallbackIsDroppedByAStop) {
    anim->MoveTo(T(), {10, 0, 0}, 0.5f, OnEnd(), false, false);
    scene.Frame(0.125f);
    anim->StopAllAnim();
    Vec3 stopped = T()->Position();
    // These 1.25 s go well past the tween's end, so a callback that was merely late would still be
    // caught.
    Frames(10, 0.125f);
    EXPECT_TRUE(endFrames.empty());
    EXPECT_EQ(T()->Position(), stopped);
}

TEST_F(TransformAnimTest, ZeroAndNegativeDurations) {
    // Ends are counted in frames from the call: 0 = inside the call, 1 = the next frame.
    struct Case {
        float time;
        bool ensure;
        Vec3 afterCall;
        int endFrame;
    };
    const Case cases[] = {
        {0, false, {3, 3, 3}, 1},  // one write of the target, end on the next frame
        {0, true, {3, 3, 3}, 1},   // the scheduler delivers at its first check
        {-1, false, {1, 1, 1}, 0}, // ends inside the call without writing
        {-1, true, {1, 1, 1}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.time << (c.ensure ? " ensured" : ""));
        // A new object per case starts at scale one, which makes the missing write of the negative
        // durations visible.
        SceneObject* o = scene.CreateObject("scaled");
        endFrames.clear();
        const int callFrame = Time::FrameCount();
        anim->ScaleTo(&o->GetTransform(), {3, 3, 3}, c.time, OnEnd(), c.ensure);
        EXPECT_EQ(o->GetTransform().LocalScale(), c.afterCall);
        Frames(3, 0.125f);
        EXPECT_EQ(endFrames, (std::vector<int>{callFrame + c.endFrame}));
        EXPECT_EQ(o->GetTransform().LocalScale(), c.afterCall);
    }
}

// While the object is inactive the call returns an empty id and does nothing else. That holds for
// ensured callbacks too, and for a negative duration, which on an active object ends inside the
// call.
TEST_F(TransformAnimTest, InactiveObjectStartsNothingAndNeverCallsBack) {
    holder->SetActive(false);
    for (bool ensure : {false, true}) {
        EXPECT_FALSE(anim->ScaleTo(T(), {2, 2, 2}, 0.1f, OnEnd(), ensure));
        EXPECT_FALSE(anim->MoveTo(T(), {2, 2, 2}, -1.f, OnEnd(), true, ensure));
    }
    // The scheduler is added to the object on demand, so its absence proves that no ensured
    // callback was queued.
    EXPECT_EQ(holder->Get<DelayAction>(), nullptr);
    holder->SetActive(true);
    Frames(10, 0.125f);
    EXPECT_TRUE(endFrames.empty());
    EXPECT_EQ(T()->LocalScale(), Vec3::One());
    EXPECT_EQ(T()->Position(), Vec3::Zero());
}

// Each angle is interpolated as a plain number, so 350 to 10 runs downward and passes 350 - 170 =
// 180 halfway. The short way through 0 would never come near 180.
TEST_F(TransformAnimTest, RotationInterpolatesEachAngleWithoutTakingTheShortWay) {
    anim->SetCurve(Curve::Linear());
    T()->SetEulerAngles({0, 350, 0});
    anim->RotateTo(T(), {0, 10, 0}, 1.f, OnEnd(), false, false);
    bool passedHalf = false;
    for (int i = 0; i < 8; ++i) {
        // Eight steps of 0.125 s make up the second, so the fourth write falls exactly on the
        // halfway point.
        if (std::fabs(T()->EulerAngles().y - 180.f) < 0.01f)
            passedHalf = true;
        scene.Frame(0.125f);
    }
    EXPECT_TRUE(passedHalf);
    EXPECT_NEAR(T()->EulerAngles().y, 10.f, 1e-3f);
}

// The parent is shifted and turned, so local and world results differ. A duration of 0 writes the
// target inside the call. The flag that selects local space is the second to last argument of
// MoveTo but the last one of RotateTo, which is easy to mix up.
TEST_F(TransformAnimTest, LocalAndWorldTargets) {
    SceneObject* parent = scene.CreateObject("parent");
    parent->GetTransform().SetPosition({10, 0, 0});
    parent->GetTransform().SetEulerAngles({0, 90, 0});
    target->GetTransform().SetParent(&parent->GetTransform(), false);
    anim->MoveTo(T(), {1, 2, 3}, 0, {}, true, false);
    EXPECT_EQ(T()->LocalPosition(), Vec3(1, 2, 3));
    anim->MoveTo(T(), {1, 2, 3}, 0, {}, false, false);
    EXPECT_EQ(T()->Position(), Vec3(1, 2, 3));
    anim->RotateTo(T(), {0, 30, 0}, 0, {}, false, true);
    EXPECT_NEAR(T()->LocalEulerAngles().y, 30.f, 1e-3f);
    anim->RotateTo(T(), {0, 30, 0}, 0, {}, false, false);
    EXPECT_NEAR(T()->EulerAngles().y, 30.f, 1e-3f);
}

// The tween keeps its timing although there is nothing left to write: the call in frame 1, steps
// in frames 2 and 3, the end in frame 4.
TEST_F(TransformAnimTest, DestroyedTargetIsSkippedAndTheEndStillComes) {
    anim->ScaleTo(T(), {5, 5, 5}, 0.25f, OnEnd(), false);
    scene.DestroyNow(target);
    Frames(3, 0.125f);
    EXPECT_EQ(endFrames, (std::vector<int>{4}));
}

TEST_F(TransformAnimTest, CurveReplacedWhileRunningAppliesToTheNextStep) {
    anim->SetCurve(Curve::Linear());
    anim->MoveTo(T(), {8, 0, 0}, 1.f, {}, true, false);
    EXPECT_EQ(T()->LocalPosition(), Vec3(1, 0, 0));
    anim->SetCurve(Curve::Constant(0.5f));
    scene.Frame(0.125f);
    // The weight applies between the start position and the target, so 0.5 gives 4. Counting from
    // the current x of 1 would give 4.5.
    EXPECT_EQ(T()->LocalPosition(), Vec3(4, 0, 0));
}

TEST_F(TransformAnimTest, StandsStillAtTimeScaleZeroWhileTheEnsuredCallbackComes) {
    Time::SetScale(0);
    anim->SetCurve(Curve::Linear());
    anim->MoveTo(T(), {8, 0, 0}, 0.25f, OnEnd(), true, true);
    // Read after the call, because the first write happens inside it.
    Vec3 start = T()->LocalPosition();
    Frames(4, 0.125f);
    EXPECT_EQ(T()->LocalPosition(), start);
    // The ensured callback follows real time: 0.25 s are two frames after the call in frame 1.
    EXPECT_EQ(endFrames, (std::vector<int>{3}));
}

// Both tweens use ensured callbacks and share one DelayAction on the holder; the second call finds
// the existing component instead of adding another.
TEST_F(TransformAnimTest, SeveralTweensRunTogetherAndOneSchedulerServesThem) {
    SceneObject* other = scene.CreateObject("other");
    anim->MoveTo(T(), {4, 0, 0}, 0.5f, OnEnd());
    anim->ScaleTo(&other->GetTransform(), {2, 2, 2}, 0.5f, OnEnd(), true);
    EXPECT_EQ(holder->GetAll<DelayAction>().size(), 1u);
    Frames(5, 0.125f);
    EXPECT_EQ(T()->Position(), Vec3(4, 0, 0));
    EXPECT_EQ(other->GetTransform().LocalScale(), Vec3(2, 2, 2));
    EXPECT_EQ(endFrames.size(), 2u);
}
