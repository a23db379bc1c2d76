// The course through the touch path: the first segment's placement, landing (progress code 20 + k, progress
// value, unlocked presses), the next segment placed and raised on the next press, the reached segment
// sinking, and a whole level played by the automatic player to its result line.
#include <algorithm>

#include "GameScene/Battle/Core/CollisiondetectionControl.h"
#include "GameScene/Battle/Core/Editor/LevelBot.h"
#include "GameScene/Battle/Core/MoveDownControl.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "tests/game/GameScene/Battle/GameplayFixture.h"

namespace gameplay_test {

namespace {
// Plays the fixture level through queued touches and reads progress from the controller's list of
// codes, its progress value and the segments' transforms. Start brings the level to the beginning
// of the battle, and Throw then makes one timed hold and release. The last two tests leave the
// playing to the runner instead: they set the options before Start, which hands them to the level
// runner, and wait for the quit request that follows the result.
bool Contains(const std::vector<int>& v, int code) {
    return std::find(v.begin(), v.end(), code) != v.end();
}
} // namespace

class CourseTest : public LevelTest {
  protected:
    // One throw the way a player makes it: hold, then let go as the ball rises at the front of the circle.
    void Throw() {
        // Press only queues the touch; the frames after it deliver it and let the swing build up
        // for half a second.
        Press();
        Frames(30);
        // A failed assertion here leaves Throw alone, not the test that called it, and the finger
        // then stays down.
        ASSERT_TRUE(PlayUntil(
            [&] {
                engine::Vec3 o =
                    Swing()->m_Ball->GetTransform().Position() - Swing()->GetTransform().Position();
                // The offset is measured from the swing's centre: well in front of it and still
                // below it, where the ball is on its way up.
                return o.z > 0.6f && o.y < -0.3f && o.y > -0.9f;
            },
            5));
        Release();
        // The queued release takes effect at the start of this frame.
        Frames(1);
    }
};

TEST_F(CourseTest, TheFirstSegmentStandsAheadOfTheBallAndTheRestWaitNumbered) {
    Start();
    LevelsManagers* course = Course();
    ASSERT_NE(course->firstobj(), nullptr);
    engine::Vec3 p = course->firstobj()->GetTransform().Position();
    const float ropeZ = Player()->ropeEnd()->Position().z;
    EXPECT_EQ(p, engine::Vec3(0, 0.88f, ropeZ + 3.5f));
    engine::SceneObject* segs[] = {course->firstobj(), course->twoobj(), course->threeobj(),
                                   course->fourobj()};
    for (int i = 0; i < 4; ++i) {
        ASSERT_NE(segs[i], nullptr);
        EXPECT_EQ(segs[i]->ActiveSelf(), i == 0);
        // The argument true includes inactive objects, which is needed because segments 2 to 4 are
        // still switched off. The number found is the k in the landing code 20 + k.
        EXPECT_EQ(segs[i]->GetInDescendants<CollisiondetectionControl>(true)->thisControlVa, i + 1);
    }
    EXPECT_FALSE(course->winobj()->ActiveSelf());
    EXPECT_EQ(course->firstobj()->Get<MoveDownControl>()->nextlevel.Get(), course->twoobj());
    // The chain ends at the goal: the last segment hands over to the win object, not to another
    // segment.
    EXPECT_EQ(course->fourobj()->Get<MoveDownControl>()->nextlevel.Get(), course->winobj());
}

TEST_F(CourseTest, LandingReportsTheSegmentAndThePressAfterPlacesTheNextOneWhileTheLandedOneSinks) {
    Start();
    Throw();
    ASSERT_TRUE(PlayUntil([&] { return Controller()->IscanMove; }, 4))
        << "the throw should land on segment 1";
    auto& codes = Controller()->CollisonNumber;
    EXPECT_TRUE(Contains(codes, 21));
    // One landing is worth 0.23, so the four of a full run give the 0.92 expected further down.
    EXPECT_NEAR(Controller()->programvalue, 0.23f, 1e-6f);
    engine::SceneObject* first = Course()->firstobj();
    EXPECT_EQ(first->Tag(), "End");

    // Read before the next press, because that press starts the sinking.
    const float landedY = first->GetTransform().Position().y;
    Frames(10);
    Press();
    Frames(1);
    engine::SceneObject* second = Course()->twoobj();
    ASSERT_TRUE(second->ActiveSelf());
    // Distance (3.5) ahead of the ball, but never overlapping the segment the ball lies on: a ball short of
    // that segment's far end gets the next one beyond the end.
    const float ropeZ = Player()->ropeEnd()->Position().z;
    // Gives the trigger box's near and far edge relative to the segment's own position. Without a
    // trigger box the outputs keep their starting 0.
    auto span = [](engine::SceneObject* o, float& nearZ, float& farZ) {
        for (auto* box : o->GetAll<engine::BoxCollider>())
            if (box->IsTrigger()) {
                nearZ = box->Center().z - box->Size().z * 0.5f;
                farZ = box->Center().z + box->Size().z * 0.5f;
            }
    };
    float firstNear = 0, firstFar = 0, secondNear = 0, secondFar = 0;
    span(first, firstNear, firstFar);
    span(second, secondNear, secondFar);
    // The larger bound wins. With the rope at z 4, the first segment at 5, its far edge at +2 and
    // the second's near edge at -2, the bounds are 7.5 and 9; at 9 the second begins at 7, exactly
    // where the first ends.
    const float expectedZ =
        std::max(ropeZ + 3.5f, first->GetTransform().Position().z + firstFar - secondNear);
    EXPECT_NEAR(second->GetTransform().Position().z, expectedZ, 1e-4f);
    EXPECT_GE(second->GetTransform().Position().z + secondNear,
              first->GetTransform().Position().z + firstFar - 1e-4f);
    // Only z was compared above; the height is checked after these two frames, once the segment
    // has been raised to 1.
    Frames(2);
    EXPECT_EQ(second->GetTransform().Position(), engine::Vec3(0, 1, expectedZ));
    EXPECT_FALSE(Course()->threeobj()->ActiveSelf()) << "one press places one segment";

    Seconds(1.3 + 0.6);
    // The landed segment ends 9 units below its landing height. The finger has stayed down since
    // the press, so no second press interferes.
    EXPECT_NEAR(first->GetTransform().Position().y, landedY - 9.f, 1e-4f);
    Release();
}

TEST_F(CourseTest, TheCameraFollowsTheFlyingBallAndWidensItsViewAfterTheRelease) {
    Start();
    engine::Camera* cam = Scene().Find<engine::Camera>();
    ASSERT_NE(cam, nullptr);
    const engine::Vec3 before = cam->GetTransform().Position();
    Throw();
    Seconds(0.5);
    EXPECT_GT(cam->GetTransform().Position().z, before.z + 0.3f) << "the camera moves along with the ball";
    // The upper bound is inclusive because the widening may already have finished after half a
    // second.
    EXPECT_GT(cam->fieldOfView, 75.f);
    EXPECT_LE(cam->fieldOfView, 82.f);
}

TEST_F(CourseTest, TheAutomaticPlayerWinsTheFixtureLevelAndTheResultLineTellsTheScore) {
    options.bot = true;
    seed = 2;
    options.exitOnResult = true;
    Start();
    ASSERT_TRUE(PlayUntil([&] { return engine::QuitRequested(); }, 60));
    auto* runnerC = Scene().Find<LevelRunner>();
    ASSERT_EQ(runnerC->results(), 1);
    EXPECT_EQ(Controller()->state(), BattleController::State_End);
    EXPECT_TRUE(Ball()->win());
    auto& codes = Controller()->CollisonNumber;
    // 21 to 24 are the four landings, and 5 is the code a winning zone adds on contact.
    for (int code : {21, 22, 23, 24, 5})
        EXPECT_TRUE(Contains(codes, code)) << code;
    EXPECT_NEAR(Controller()->programvalue, 0.92f, 1e-5f);
    const int s = Controller()->score;
    // The exact score depends on which zone the pointer hits, so each of the three values is
    // accepted and then used to build the expected line.
    EXPECT_TRUE(s == 10 || s == 20 || s == 30) << s;
    // rfind with position 0 matches only at the start of the line, which leaves the time at its
    // end open.
    EXPECT_EQ(runnerC->lastLine().rfind(
                  "battle-result level=1 win=true score=" + std::to_string(s) + " star=3 time=", 0),
              0u)
        << runnerC->lastLine();
}

TEST_F(CourseTest, HoldingFarTooLongLosesTheLevel) {
    options.botHold = 6;
    options.exitOnResult = true;
    Start();
    ASSERT_TRUE(PlayUntil([&] { return engine::QuitRequested(); }, 60));
    EXPECT_TRUE(Ball()->fail());
    // The text is searched for anywhere in the line, since other fields come before it.
    EXPECT_NE(Scene().Find<LevelRunner>()->lastLine().find("win=false score=1 star=0"), std::string::npos);
}

} // namespace gameplay_test
