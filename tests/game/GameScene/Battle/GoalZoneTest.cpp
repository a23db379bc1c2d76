// Goal zones and the goal column: the stacking of shuffled zones, a losing zone failing the ball at once, and
// a winning zone catching the ball, scoring the pointer's zone and declaring the win 0.4 s after contact.
#include <algorithm>

#include "GameScene/Battle/Core/BallEntity.h"
#include "GameScene/Battle/Core/ResultCheck.h"
#include "GameScene/Battle/Core/WinScoresControl.h"
#include "engine/physics/RigidBody.h"
#include "tests/game/GameScene/Battle/MiniScene.h"

namespace gameplay_test {

namespace {
// Builds goal columns and single goal zones from JSON text and watches what they do to their
// targets or to a ball. The stacking test clones a column and walks its target list after one
// frame. The other two let a weightless ball run into a trigger at a set velocity, then compare
// the ball's state, its body and the controller's codes and score at times just before and just
// after each delay.
std::string Column(const std::vector<float>& heights) {
    std::string zones, refs;
    for (size_t i = 0; i < heights.size(); ++i) {
        if (i) {
            zones += ",";
            refs += ",";
        }
        // The height becomes the zone's y scale, and the id built from the index is what the
        // matching entry in the target list refers to.
        zones += R"({"name":"Z)" + std::to_string(i) + R"(","id":"z)" + std::to_string(i) +
                 R"(","scale":[1,)" + std::to_string(heights[i]) + R"(,1]})";
        refs += R"({"ref":"z)" + std::to_string(i) + R"("})";
    }
    return R"({"name":"Column","position":[0,2,0],"components":[{"type":"WinScoresControl","targets":[)" +
           refs + R"(]}],"children":[)" + zones + "]}";
}

// Gravity is off, so the ball hangs still until a test gives it a velocity.
const char* kBallJson = R"({"name":"Ball","layer":"Player","position":[0,3,0],
  "components":[{"type":"RigidBody","useGravity":false},{"type":"SphereCollider","radius":0.2},{"type":"BallEntity"}]})";
} // namespace

struct StackCase {
    const char* name;
    std::vector<float> heights;
};
// MiniSceneTest already derives from the gtest base class, so the parameter comes from
// WithParamInterface; TestWithParam would bring in that base a second time.
class ColumnTest : public MiniSceneTest, public ::testing::WithParamInterface<StackCase> {};

TEST_P(ColumnTest, ZonesStackUpwardFromHalfAUnitInTheirShuffledOrder) {
    Build(Column(GetParam().heights));
    Frames(1);
    auto* column = root->Get<WinScoresControl>();
    float cursor = 0.5f;
    // Walking the targets rather than the children makes the check hold for whatever order the
    // shuffle gave. For heights 1 then 2 the centres are 0.5 + 0.5 = 1 and 1.5 + 1 = 2.5. These
    // heights give multiples of one half, which float holds exactly, so plain equality works.
    for (auto& t : column->targets) {
        float h = t->GetTransform().LocalScale().y;
        EXPECT_EQ(t->GetTransform().LocalPosition(), engine::Vec3(0, cursor + h * 0.5f, 0)) << t->Name();
        cursor += h;
    }
}

INSTANTIATE_TEST_SUITE_P(Heights, ColumnTest,
                         ::testing::Values(StackCase{"FourZones", {1, 2, 1, 3}}, StackCase{"OneZone", {2}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MiniSceneTest, ALosingZoneFailsTheBallAtOnceAndStopsItASecondLater) {
    Build(std::string(R"({"name":"Goal","children":[
        {"name":"Lose","components":[{"type":"ResultCheck","win":false},{"type":"BoxCollider","isTrigger":true,"size":[4,1,4]}]},)") +
          kBallJson + "]}");
    auto* ball = Named("Ball")->Get<BallEntity>();
    // The ball's lower edge is at 2.8 and the zone's top at 0.5, so at 10 units a second contact
    // comes after about 0.23 s, well within the 60 frames.
    ball->Rigidbody()->SetVelocity({0, -10, 0});
    for (int i = 0; i < 60 && ball->gaming(); ++i)
        Frames(1);
    ASSERT_TRUE(ball->fail());
    // Failing does not freeze the body at once; it becomes kinematic about a second later, and
    // 1.05 s leaves a small margin.
    EXPECT_FALSE(ball->Rigidbody()->IsKinematic());
    Seconds(1.05);
    EXPECT_TRUE(ball->Rigidbody()->IsKinematic());
}

TEST_F(MiniSceneTest, AWinningZoneCatchesTheBallScoresThePointersZoneAndWinsAfterFourTenths) {
    // Both zones lie under the pointer at x 1.5: Upper spans y 1.1 to 2.1 and Win spans -0.5 to
    // 0.5. The different values, 40 and 7, tell which one was scored.
    Build(std::string(R"({"name":"Goal","children":[
        {"name":"Win","position":[0,0,0],"components":[{"type":"ResultCheck","win":true,"Value":7,"Point_Y":{"ref":"pointer"}},{"type":"BoxCollider","isTrigger":true,"size":[4,1,4]}]},
        {"name":"Upper","position":[1.5,1.6,0],"components":[{"type":"ResultCheck","win":true,"Value":40},{"type":"BoxCollider","isTrigger":true,"size":[0.6,1,0.6]}]},
        {"name":"Pointer","id":"pointer","position":[1.5,5,0],"components":[{"type":"PointerControl"},{"type":"BoxCollider","isTrigger":true,"size":[0.1,0.1,0.1]},{"type":"RigidBody","isKinematic":true}]},)") +
          kBallJson + "]}");
    auto* ball = Named("Ball")->Get<BallEntity>();
    engine::RigidBody* body = ball->Rigidbody();
    // One frame lets the components start, which hides the pointer, before the ball is moved.
    Frames(1);
    EXPECT_FALSE(Named("Pointer")->ActiveSelf()) << "the pointer waits hidden until a win";
    // From here the ball's lower edge is 0.2 above the zone, so it arrives within a few frames.
    body->GetTransform().SetPosition({0, 0.9f, 0});
    body->SetVelocity({2, -3, 4});
    int contactFrame = -1;
    for (int i = 0; i < 30 && contactFrame < 0; ++i) {
        Frames(1);
        if (!Controller()->CollisonNumber.empty())
            contactFrame = i;
    }
    ASSERT_GE(contactFrame, 0);
    // Comparing the whole list also rules out a second code from the same contact.
    EXPECT_EQ(Controller()->CollisonNumber, std::vector<int>{5});
    engine::Vec3 v = body->Velocity();
    // The catch removes the sideways speed of 2, raises the forward speed from 4 to 5.2 and leaves
    // the fall at about -3.
    EXPECT_NEAR(v.x, 0.f, 1e-4f);
    EXPECT_NEAR(v.z, 5.2f, 1e-3f);
    EXPECT_NEAR(v.y, -3.f, 0.05f);
    EXPECT_TRUE(Named("Pointer")->ActiveSelf());
    EXPECT_TRUE(ball->gaming());
    Seconds(0.3);
    EXPECT_TRUE(ball->gaming()) << "the win is declared 0.4 s after the contact";
    // 0.3 + 0.12 = 0.42 s after the contact, just past the 0.4 s delay.
    Seconds(0.12);
    EXPECT_TRUE(ball->win());
    EXPECT_EQ(Controller()->score, 7) << "the pointer dropped to the ball's height inside the zone it scored";
}

} // namespace gameplay_test
