// Destructible blocks and cubes: which cubes vanish in a burst, the burst's batches over frames when the
// ball enters a destroy trigger, the drop of the rest, the block's removal, and cubes released when they lose
// their support once play has started.
#include "GameScene/Battle/Core/BlockEntity.h"
#include "GameScene/Battle/Core/CubeEntity.h"
#include "GameScene/Battle/Core/OverlapDetecter.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "tests/game/GameScene/Battle/MiniScene.h"

namespace gameplay_test {

// Checks breakable blocks in two ways: a table of direct calls for the choice of vanishing
// children, and small scenes stepped frame by frame. The scenes come from JSON text that Build
// clones under a fresh controller, after which the tests find objects by name and read body,
// collider and active flags. Frame counts carry the meaning here: each Frames call continues from
// the state the previous one left, so adding or moving one shifts every later expectation in that
// test.
struct VanishCase {
    const char* name;
    int n;
    float burstLeft;
    std::vector<int> expected;
};
class VanishTest : public ::testing::TestWithParam<VanishCase> {};

TEST_P(VanishTest, EveryStepthChildVanishes) {
    const auto& c = GetParam();
    EXPECT_EQ(BlockEntity::VanishingChildren(c.n, c.burstLeft), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Bursts, VanishTest,
                         ::testing::Values(VanishCase{"TenHalfLeft", 10, 0.5f, {2, 4, 6, 8}},
                                           VanishCase{"TenQuarterLeft", 10, 0.75f, {4, 8}},
                                           VanishCase{"AllLeft", 10, 1.f, {}},
                                           VanishCase{"NoChildren", 0, 0.5f, {}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BlockEntityState, NamesItsStates) {
    EXPECT_EQ(BlockEntityState::GetStateName(0), "Normal");
    // The spelling is part of the expected value, so correcting it on one side alone fails the
    // test. State 2 shows the fallback for a number without a name.
    EXPECT_EQ(BlockEntityState::GetStateName(1), "Destroied");
    EXPECT_EQ(BlockEntityState::GetStateName(2), "Unknown");
}

namespace {
// A block of `n` cubes in a row (no support checks), its destroy trigger above, and a ball dropping into it.
std::string BlockJson(int n) {
    std::string cubes;
    for (int i = 0; i < n; ++i) {
        // The comma goes before each cube except the first, since JSON allows no trailing comma.
        if (i)
            cubes += ",";
        // Spacing equals the cube size, 0.2, so neighbours touch without a gap.
        cubes +=
            R"({"name":"C)" + std::to_string(i) + R"(","layer":"Cube","position":[)" +
            std::to_string(i * 0.2f) +
            R"(,0,0],"components":[{"type":"BoxCollider","size":[0.2,0.2,0.2]},{"type":"RigidBody"},{"type":"CubeEntity","checkDir":0}]})";
    }
    // The ball shares x 0 and z 5 with the trigger and falls straight into it, while the cube row
    // at z 0 stays out of its path. The "ref" entries find their objects through the "id" values
    // in the same text.
    return R"({"name":"Stage","children":[
      {"name":"Block","components":[{"type":"BlockEntity","normalObj":{"ref":"cubes"},"destroyTriggers":[{"ref":"trigger"}]},
                                    {"type":"BoxCollider","isTrigger":true,"size":[3,1,1]}],
       "children":[{"name":"Cubes","id":"cubes","children":[)" +
           cubes + R"(]},
                   {"name":"Trigger","id":"trigger","position":[0,3,5],"components":[{"type":"ColliderTrigger"},{"type":"BoxCollider","isTrigger":true,"size":[1,1,1]}]}]},
      {"name":"Ball","layer":"Player","position":[0,5,5],"components":[{"type":"RigidBody"},{"type":"SphereCollider","radius":0.2},{"type":"BallEntity"}]}]})";
}
} // namespace

TEST_F(MiniSceneTest, TheBallInADestroyTriggerBurstsTheBlockInBatchesAndRemovesIt) {
    Build(BlockJson(10));
    engine::SceneObject* cubes = Named("Cubes");
    for (int i = 0; i < 10; ++i) {
        engine::SceneObject* c = &cubes->GetTransform().Child(i)->Owner();
        EXPECT_TRUE(c->Get<engine::RigidBody>()->IsKinematic());
        EXPECT_TRUE(c->Get<engine::Collider>()->IsTrigger());
    }
    auto* block = Named("Block")->Get<BlockEntity>();
    engine::LogCapture log;
    int frames = 0;
    while (!block->destroied() && frames++ < 120)
        Frames(1);
    ASSERT_TRUE(block->destroied());
    EXPECT_TRUE(log.Contains("childCount:10  destroyedCount:4  inter:2")) << log.All();
    auto inactive = [&] {
        std::vector<int> out;
        for (int i = 0; i < 10; ++i)
            if (!cubes->GetTransform().Child(i)->Owner().ActiveSelf())
                out.push_back(i);
        return out;
    };
    // Four vanishing cubes, interval 1: two in the burst's frame, then one per frame.
    EXPECT_EQ(inactive(), (std::vector<int>{2, 4}));
    // The burst's hit pause: the game stands still for a few frames and then goes on where it was.
    const int held = Scene().heldFrames();
    EXPECT_GT(held, 0);
    Frames(held);
    EXPECT_EQ(inactive(), (std::vector<int>{2, 4}));
    Frames(1);
    EXPECT_EQ(inactive(), (std::vector<int>{2, 4, 6}));
    Frames(1);
    EXPECT_EQ(inactive(), (std::vector<int>{2, 4, 6, 8}));
    auto released = [&] {
        int n = 0;
        for (int i = 0; i < 10; ++i)
            if (!cubes->GetTransform().Child(i)->Owner().Get<engine::RigidBody>()->IsKinematic())
                ++n;
        return n;
    };
    EXPECT_EQ(released(), 0);
    Frames(2); // the vanishing ends, then the drop waits one frame
    EXPECT_EQ(released(), 4) << "the first wave: children 0 to 3 (interval 3)";
    Frames(1);
    EXPECT_EQ(released(), 7);
    Frames(1);
    EXPECT_EQ(released(), 10);
    EXPECT_FALSE(cubes->GetTransform().Child(0)->Owner().Get<engine::Collider>()->IsTrigger());
    engine::Ref<BlockEntity> ref(block);
    Seconds(2.0);
    EXPECT_TRUE(ref);
    Seconds(0.3);
    EXPECT_FALSE(ref) << "the block goes 2.2 s after the burst";
}

TEST_F(MiniSceneTest, CubesFallWhenTheyLoseTheirSupportButOnlyOncePlayHasStarted) {
    Build(R"({"name":"Stage","children":[{"name":"Block","components":[{"type":"BlockEntity"}],"children":[
        {"name":"Bottom","layer":"Cube","position":[0,0,0],"components":[{"type":"BoxCollider","size":[0.2,0.2,0.2]},{"type":"RigidBody"},{"type":"CubeEntity","checkDir":0}]},
        {"name":"Top","layer":"Cube","position":[0,0.2,0],"components":[{"type":"BoxCollider","size":[0.2,0.2,0.2]},{"type":"RigidBody"}]},
        {"name":"Lone","layer":"Cube","position":[2,0.2,0],"components":[{"type":"BoxCollider","size":[0.2,0.2,0.2]},{"type":"RigidBody"}]}]}]})",
          false);
    auto kinematic = [&](const char* n) { return Named(n)->Get<engine::RigidBody>()->IsKinematic(); };
    Frames(10);
    EXPECT_TRUE(kinematic("Lone")) << "nothing falls before the start of play";
    ASSERT_NE(Named("Lone")->Get<CubeEntity>()->detecter(), nullptr);
    EXPECT_EQ(Named("Lone")->Get<CubeEntity>()->detecter()->overlapCollidersCount(), 1)
        << "its own cube only";
    EXPECT_EQ(Named("Top")->Get<CubeEntity>()->detecter(), nullptr)
        << "a cube standing on a resting cube of its block needs no probe";
    Controller()->GameStart();
    Frames(1);
    EXPECT_FALSE(kinematic("Lone"));
    EXPECT_TRUE(kinematic("Top")) << "it stands on the cube below";
    EXPECT_TRUE(kinematic("Bottom"));
    // Nothing reads the probe of a fallen cube: it leaves the physics world instead of riding along.
    engine::PhysicsWorld& world = engine::PhysicsWorld::Of(Named("Lone")->GetScene());
    const size_t before = world.ObjectCount();
    Frames(1);
    EXPECT_FALSE(Named("Lone")->Get<CubeEntity>()->detecter()->Owner()->ActiveSelf());
    Frames(1);
    EXPECT_EQ(world.ObjectCount(), before - 1);
}

namespace {
// A cube standing on another in a block, in play; what happens to the one below decides whether it falls.
struct SupportCase {
    const char* name;
    bool letGo, vanish; // the cube below is let go, switched off (both in one frame when both)
    bool falls;
};
class SupportTest : public MiniSceneTest, public ::testing::WithParamInterface<SupportCase> {};

TEST_P(SupportTest, ACubeFallsOnceTheCubeBelowHasFallenAway) {
    const SupportCase& c = GetParam();
    Build(R"({"name":"Stage","children":[{"name":"Block","components":[{"type":"BlockEntity"}],"children":[
        {"name":"Bottom","layer":"Cube","position":[0,0,0],"components":[{"type":"BoxCollider","size":[0.2,0.2,0.2]},{"type":"RigidBody"},{"type":"CubeEntity","checkDir":0}]},
        {"name":"Top","layer":"Cube","position":[0,0.2,0],"components":[{"type":"BoxCollider","size":[0.2,0.2,0.2]},{"type":"RigidBody"}]}]}]})");
    auto* top = Named("Top")->Get<engine::RigidBody>();
    Frames(5);
    ASSERT_TRUE(top->IsKinematic());
    if (c.letGo)
        CubeEntity::Release(*Named("Bottom")->Get<engine::RigidBody>());
    if (c.vanish)
        Named("Bottom")->SetActive(false);
    Frames(2);
    EXPECT_TRUE(top->IsKinematic()) << "the cube below has not fallen far enough yet";
    Frames(30);
    EXPECT_EQ(!top->IsKinematic(), c.falls);
}

INSTANTIATE_TEST_SUITE_P(Support, SupportTest,
                         ::testing::Values(SupportCase{"BelowLetGo", true, false, true},
                                           // A switched-off cube leaves the probes it was in without a word:
                                           // they go on counting it.
                                           SupportCase{"BelowVanished", false, true, false},
                                           SupportCase{"BelowLetGoAndVanishedAtOnce", true, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MiniSceneTest, ACubeOnlyGrazingTheCubeBelowSensesItsSupportAtOnce) {
    // The probe reaches half into the cube below; here the cube below stands lower, so the probe only just
    // meets it and only the probe can tell.
    Build(R"({"name":"Stage","children":[{"name":"Block","components":[{"type":"BlockEntity"}],"children":[
        {"name":"Bottom","layer":"Cube","position":[0,-0.0495,0],"components":[{"type":"BoxCollider","size":[0.2,0.2,0.2]},{"type":"RigidBody"},{"type":"CubeEntity","checkDir":0}]},
        {"name":"Top","layer":"Cube","position":[0,0.2,0],"components":[{"type":"BoxCollider","size":[0.2,0.2,0.2]},{"type":"RigidBody"}]}]}]})",
          false);
    Frames(2);
    EXPECT_NE(Named("Top")->Get<CubeEntity>()->detecter(), nullptr);
}
} // namespace

} // namespace gameplay_test
