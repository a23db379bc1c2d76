// The learners' cues on the gameplay fixture level: the release cue's dotted arc foretells the flight that a
// release at that moment makes, it shows only while the player holds and a release would throw at once; the
// sinking tell runs its countdown from the landing to the sinking, which stays where it was.
#include "GameScene/Battle/Core/MoveDownControl.h"
#include "GameScene/Battle/Core/ReleaseCue.h"
#include "GameScene/Battle/Core/SinkTell.h"
#include "tests/game/GameScene/Battle/GameplayFixture.h"

namespace gameplay_test {

class LearnerCueTest : public LevelTest {
  protected:
    ReleaseCue* cue = nullptr;
    void StartWithCue() {
        Start();
        cue = Player()->Owner()->Add<ReleaseCue>();
        cue->strength = 1;
        cue->_playerControl = Player();
    }
    // Holds until the ball rises at the front of its circle, where a release throws at once.
    void HoldToTheReleasePoint() {
        Press();
        Frames(30);
        ASSERT_TRUE(PlayUntil(
            [&] {
                engine::Vec3 o =
                    Swing()->m_Ball->GetTransform().Position() - Swing()->GetTransform().Position();
                return o.z > 0.6f && o.y < -0.3f && o.y > -0.9f;
            },
            5));
    }
};

TEST_F(LearnerCueTest, TheDottedArcForetellsTheFlightOfAReleaseAtThatMoment) {
    StartWithCue();
    HoldToTheReleasePoint();
    const std::vector<engine::Vec3> path = cue->PredictedPath();
    ASSERT_EQ(path.size(), static_cast<size_t>(cue->dotCount));
    EXPECT_GT(cue->shown(), 0.f) << "the cue shows while holding at a release point";
    Release();
    Frames(1);
    ASSERT_TRUE(Flying());
    const int framesPerDot = static_cast<int>(std::lround(cue->dotSpacing * 60));
    // The first dots, before the ball reaches the next tray: the flight passes within 0.1 of each (less than
    // the ball's radius).
    for (int dot = 0; dot < 6; ++dot) {
        Frames(framesPerDot);
        const engine::Vec3 ball = Player()->ropeEnd()->Position();
        EXPECT_LT((ball - path[static_cast<size_t>(dot)]).Magnitude(), 0.1f)
            << "dot " << dot << " at " << path[static_cast<size_t>(dot)].z << ", ball at " << ball.z;
    }
    // After the release the cue fades out.
    Seconds(0.5);
    EXPECT_EQ(cue->shown(), 0.f);
}

TEST_F(LearnerCueTest, NoArcWhileTheBallSwingsBackOrAtZeroStrength) {
    StartWithCue();
    Press();
    bool backward = false, forward = false;
    for (int i = 0; i < 120; ++i) {
        Frames(1);
        const engine::Vec3 d = Swing()->dir();
        const bool throwsAtOnce = d.y >= 0 && d.z >= -0.7f;
        EXPECT_EQ(cue->PredictedPath().empty(), !throwsAtOnce) << "frame " << i;
        (throwsAtOnce ? forward : backward) = true;
    }
    EXPECT_TRUE(backward && forward) << "the hold should pass both parts of the circle";
    cue->strength = 0;
    Frames(30);
    EXPECT_EQ(cue->shown(), 0.f) << "a cue of no strength never shows";
}

TEST_F(LearnerCueTest, TheSinkingTellCountsDownFromTheLandingToTheUnchangedSinking) {
    Start();
    engine::SceneObject* first = Course()->firstobj();
    SinkTell* tell = first->Add<SinkTell>();
    MoveDownControl* segment = first->Get<MoveDownControl>();
    EXPECT_LT(tell->Left(), 0.f) << "nothing to tell before the landing";
    HoldToTheReleasePoint();
    Release();
    ASSERT_TRUE(PlayUntil([&] { return segment->reached(); }, 4)) << "the throw should land on segment 1";
    const double landed = engine::Time::Now();
    // The player presses soon after the landing: the ring stays up while the ball swings.
    Frames(10);
    Press();
    float last = 2;
    int shownFrames = 0;
    while (!segment->sinking() && engine::Time::Now() - landed < 3) {
        const float left = tell->Left();
        shownFrames += left >= 0;
        if (left >= 0) {
            EXPECT_LE(left, last + 1e-5f) << "the countdown only runs down";
            EXPECT_LE(left, 1.f);
            last = left;
        }
        Frames(1);
    }
    ASSERT_TRUE(segment->sinking());
    EXPECT_GT(shownFrames, 60) << "the ring shows through the countdown, the hold included";
    EXPECT_NEAR(engine::Time::Now() - landed, MoveDownControl::kSinkDelay, 1.5 / 60);
    EXPECT_LT(last, 0.05f) << "the countdown ran out as the segment sank";
    EXPECT_LT(tell->Left(), 0.f) << "a sinking segment tells nothing more";
}

} // namespace gameplay_test

namespace gameplay_test {

// A tray that holds the ball: while its ring fills, a press does nothing (no swing, no next segment), and
// a finger still down when the hold is over is not taken for a press either; once lifted, the next press
// swings, and the tray sinks soon after that press, out of the throw's way (or 1.3 s after the hold's end,
// whichever comes first). Nothing counts down to the sink before the hold is over.
TEST_F(LearnerCueTest, ATrayThatHoldsTheBallTakesAPressOnlyOnceItsRingIsFull) {
    Start();
    engine::SceneObject* first = Course()->firstobj();
    SinkTell* tell = first->Add<SinkTell>();
    MoveDownControl* segment = first->Get<MoveDownControl>();
    segment->holdTime = 1.5f;
    HoldToTheReleasePoint();
    Release();
    ASSERT_TRUE(PlayUntil([&] { return segment->reached(); }, 4)) << "the throw should land on segment 1";
    const double landed = engine::Time::Now();
    Frames(20);
    EXPECT_GT(tell->Held(), 0.f);
    EXPECT_LT(tell->Held(), 0.5f);
    EXPECT_LT(tell->Left(), 0.f) << "no countdown to the sink during the hold";
    // A press during the hold: no swing, no next segment; the finger stays down past the hold's end.
    Press();
    float lastHeld = 0;
    while (engine::Time::Now() - landed < 2.0) {
        Frames(1);
        if (tell->Held() >= 0) {
            EXPECT_GE(tell->Held(), lastHeld - 1e-5f) << "the ring only fills";
            lastHeld = tell->Held();
        }
        ASSERT_TRUE(Flying()) << "a press during the hold does nothing";
        ASSERT_FALSE(Course()->twoobj()->ActiveSelf()) << "nor does it bring the next segment";
    }
    EXPECT_GT(lastHeld, 0.95f);
    EXPECT_FALSE(segment->sinking());
    EXPECT_TRUE(Flying()) << "the finger held over the hold's end is not a press";
    Release();
    Frames(5);
    EXPECT_LT(tell->Held(), 0.f) << "the hold is over once the finger is lifted";
    EXPECT_GE(tell->Left(), 0.f) << "then the countdown to the sink runs";
    ASSERT_FALSE(segment->sinking());
    // A press at once: the tray goes soon after it (without one it would go 1.3 s after the hold).
    Press();
    const double pressed = engine::Time::Now();
    Frames(2);
    EXPECT_FALSE(Flying()) << "the press after the hold swings";
    EXPECT_TRUE(Course()->twoobj()->ActiveSelf());
    ASSERT_TRUE(PlayUntil([&] { return segment->sinking(); }, 2));
    EXPECT_NEAR(engine::Time::Now() - pressed, MoveDownControl::kSinkAfterHeldPress, 2.5 / 60);
}

} // namespace gameplay_test
