// The swing and the throw driven through the touch surface: the first-hold ramp, the hold step rate, the
// release direction, the pending release, the throw's velocity and impulse, and the one-throw gate.
#include <cmath>

#include "tests/game/GameScene/Battle/GameplayFixture.h"

namespace gameplay_test {

// Drives the swing by queued touches and compares its speed, force and direction after exact
// numbers of frames. A press starts hold steps that build speed and force; a release either throws
// at once or stays pending until the ball's direction suits, and the rope then carries the throw's
// direction and force. Landing unlocks the next press unless SetTrigger(true) has kept presses
// open. Frame counts matter because a queued touch reaches the game only at the start of the next
// frame.
TEST_F(LevelTest, FirstHoldRampsTheSwingStepAndLaterHoldsStartAtFullSpeed) {
    Start();
    EXPECT_FLOAT_EQ(Swing()->MaxSpeed, 5.f);
    EXPECT_FLOAT_EQ(Swing()->forwardVecFactor, 0.5f);
    Press();
    Frames(1); // the press arrives; the first hold step runs in the next frame's physics step
    Frames(10);
    EXPECT_NEAR(Swing()->Speed, 0.5f, 1e-3f);
    Frames(90);
    EXPECT_NEAR(Swing()->Speed, 5.f, 1e-4f); // 100 steps of 1/60 s, summed in float
    Frames(2);
    EXPECT_FLOAT_EQ(Swing()->Speed, 5.f);
    EXPECT_FALSE(Swing()->IsFirst);
    Frames(30);
    EXPECT_FLOAT_EQ(Swing()->Speed, 5.f);
}

TEST_F(LevelTest, AReleaseEndsTheRampForTheRestOfTheLevel) {
    Start();
    Controller()->SetTrigger(true); // presses stay open, so the second press is accepted at once
    Press();
    // About twenty steps bring the speed to roughly 1, far below the maximum of 5, so the ramp is
    // clearly cut short by the release.
    Frames(20);
    Release();
    Frames(2);
    EXPECT_FALSE(Swing()->IsFirst);
    // Waits out a release that is still pending, so that the next press starts a new hold after
    // the throw.
    PlayUntil([&] { return !Player()->releasePending(); }, 3);
    Press();
    Frames(2);
    // Full speed after two frames; a fresh ramp would have reached no more than about 0.1.
    EXPECT_FLOAT_EQ(Swing()->Speed, 5.f);
}

TEST_F(LevelTest, HoldingStillSendsOneHoldStepPerPhysicsStepAndTheForceIsCapped) {
    Start();
    Press();
    Frames(1);
    // Read after the frame that delivers the press, so the next 60 frames contain only hold steps.
    const float before = Rope()->ForceValue;
    Frames(60);
    // 15 over 60 steps is 0.25 a step, and the tolerance allows for one step more or less.
    EXPECT_NEAR(Rope()->ForceValue - before, 15.f, 0.3f);
    Seconds(10);
    // At that rate 70 is reached after at most 280 steps, under 5 s, so ten more seconds test the
    // cap itself.
    EXPECT_FLOAT_EQ(Rope()->ForceValue, 70.f);
}

struct DirCase {
    const char* name;
    float forward;
    // Oldest direction first: in the row with six entries the first one must drop out.
    std::vector<engine::Vec3> recorded;
    engine::Vec3 expected;
};

class DirTest : public LevelTest, public ::testing::WithParamInterface<DirCase> {};

TEST_P(DirTest, WeightsRecentMovementAndBendsItForward) {
    Start();
    const DirCase& c = GetParam();
    NorSwingControl* s = Swing();
    s->forwardVecFactor = c.forward;
    // Directions are sampled even while nobody presses, so those gathered during Start have to be
    // cleared first.
    s->ResetList();
    for (auto d : c.recorded)
        s->RecordDirection(d);
    engine::Vec3 d = s->dir();
    EXPECT_NEAR(d.x, c.expected.x, 1e-3f);
    EXPECT_NEAR(d.y, c.expected.y, 1e-3f);
    EXPECT_NEAR(d.z, c.expected.z, 1e-3f);
    EXPECT_LE(s->recordedFrames(), 5u);
}

// The expected results fit an even mix of movement and forward, scaled to length 1: up and forward
// give (0, 0.5, 0.5), which becomes (0, 0.707, 0.707). Straight backward mixes to zero and stays
// zero.
const float kHalf = std::sqrt(0.5f);
INSTANTIATE_TEST_SUITE_P(
    Directions, DirTest,
    ::testing::Values(DirCase{"FiveUpwardFramesHalfForward",
                              0.5f,
                              {{0, 1, 0}, {0, 1, 0}, {0, 1, 0}, {0, 1, 0}, {0, 1, 0}},
                              {0, kHalf, kHalf}},
                      DirCase{"EmptyListThrowsForward", 0.5f, {}, {0, 0, 1}},
                      DirCase{"EmptyListWithoutForwardIsZero", 0.f, {}, {0, 0, 0}},
                      DirCase{"StraightBackwardCancelsOut", 0.5f, {{0, 0, -1}}, {0, 0, 0}},
                      DirCase{"WithoutForwardTheMovementAlone", 0.f, {{0, 0.6f, -0.8f}}, {0, 0.6f, -0.8f}},
                      DirCase{"OnlyTheLastFiveCount",
                              0.f,
                              {{0, -1, 0}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}},
                              {0, 0, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelTest, AnIdleLevelKeepsOnlyTheLastFiveSampledDirections) {
    Start();
    Frames(600); // ten seconds without a press
    // Equality shows both that sampling goes on without a press and that old entries are dropped.
    EXPECT_EQ(Swing()->recordedFrames(), NorSwingControl::kTrackedFrames);
}

TEST_F(LevelTest, AReleaseWhileTheBallFallsWaitsUntilItMovesUpAndForward) {
    Start();
    Controller()->SetTrigger(true);
    Press();
    // Hold until the ball swings downward (the back half of the circle).
    ASSERT_TRUE(PlayUntil(
        [&] {
            Frames(0);
            // A negative y means the ball is moving down, a direction in which the release may not
            // throw yet.
            return Swing()->dir().y < -0.2f;
        },
        5));
    Release();
    Frames(1);
    EXPECT_TRUE(Player()->releasePending());
    EXPECT_FALSE(Flying());
    ASSERT_TRUE(PlayUntil([&] { return Flying(); }, 3));
    EXPECT_FALSE(Player()->releasePending());
    // The direction is the one used for the delayed throw, not the downward one at the time of the
    // release.
    engine::Vec3 d = Rope()->lastDirection();
    EXPECT_GT(d.y, 0.f);
    EXPECT_GT(d.z, 0.f);
}

TEST_F(LevelTest, TheThrowGivesVerticalTimesDirectionPlusTheImpulseOverMass) {
    Start();
    Press();
    // Release while the ball rises at the front: the throw happens in the release's own frame.
    ASSERT_TRUE(PlayUntil(
        [&] { return Swing()->dir().y > 0.3f && Swing()->dir().z > 0.3f && Rope()->ForceValue > 5; }, 5));
    Release();
    Frames(1);
    ASSERT_TRUE(Flying());
    // Taken right after the throw, before the next step applies the impulse they describe.
    const engine::Vec3 d = Rope()->lastDirection();
    const float force = Rope()->ForceValue;
    Frames(1); // the queued impulse lands in this step
    // The first term uses the direction as it is, the second only its heading. With d (0, 0.6,
    // 0.8), Vertical 4, force 10 and mass 2 the sum is (0, 2.4, 3.2) + (0, 3, 4) = (0, 5.4, 7.2).
    engine::Vec3 expected = d * Rope()->Vertical + d.Normalized() * (force / RopeBody()->Mass());
    engine::Vec3 v = RopeBody()->Velocity();
    EXPECT_NEAR(v.z, expected.z, 0.05f);
    EXPECT_NEAR(v.y, expected.y, 0.35f); // gravity acts during the step
}

TEST_F(LevelTest, WithOneThrowPerSegmentASecondPressIsIgnoredUntilTheBallLands) {
    Start();
    // Presses are not kept open here, unlike in the tests that call SetTrigger(true), so the throw
    // itself locks them.
    EXPECT_FALSE(Controller()->IsCan);
    Press();
    ASSERT_TRUE(PlayUntil([&] { return Swing()->dir().y > 0.3f && Swing()->dir().z > 0.5f; }, 5));
    Release();
    Frames(2);
    ASSERT_TRUE(Flying());
    EXPECT_FALSE(Controller()->IscanMove);
    Press();
    Frames(3);
    EXPECT_TRUE(Flying()) << "a locked press must not grab the ball in flight";
    EXPECT_FALSE(Controller()->isPointerDown());
    // Lifts the finger of the ignored press, so that the one after the landing is a new touch.
    Release();
    ASSERT_TRUE(PlayUntil([&] { return Controller()->IscanMove; }, 4)) << "the ball should land on segment 1";
    Press();
    Frames(2);
    EXPECT_FALSE(Flying());
    EXPECT_TRUE(Controller()->isPointerDown());
}

TEST_F(LevelTest, PressesBeforeTheStartAndAfterTheEndChangeNothing) {
    BattleData data;
    data.level = 1;
    data.mapData = std::make_shared<BattleMapData>();
    data.mapData->mapId = 1;
    // Start is not used because it waits until the battle has begun, and this test needs the time
    // before that.
    ASSERT_TRUE(LevelRunner::SetUp(Scene(), options, data));
    Frames(2);
    Press();
    // With the two frames above this is about 0.37 s, short of the harness's start after 1 s; the
    // 60 frames further down pass it.
    Frames(20);
    EXPECT_FALSE(Controller()->GameStarted());
    EXPECT_FALSE(Controller()->isPointerDown());
    EXPECT_FLOAT_EQ(Swing()->Speed, 0.f);
    Release();
    Frames(60);
    ASSERT_TRUE(Controller()->GameStarted());
    // Ends the battle directly, without having to play a losing throw.
    Ball()->OnFail();
    Press();
    Frames(5);
    EXPECT_FALSE(Controller()->isPointerDown());
}

} // namespace gameplay_test
