// The battle framework: the end-of-battle check every 10th frame, the clock, rounding, the field-of-view fit,
// the camera rig, the entity bases' controller and collider lookups, and the flat line-of-sight clamp.
#include "GameCommon/SceneCommon/Battle/BattleCore/Battle3DScene.h"
#include "GameCommon/SceneCommon/Battle/BattleCore/BattleCameraParent.h"
#include "GameCommon/SceneCommon/Battle/BattleCore/BoxColliderEntity.h"
#include "GameCommon/SceneCommon/Battle/BattleCore/CapsuleColliderEntity.h"
#include "GameCommon/SceneCommon/Battle/BattleCore/ViewEntity.h"
#include "GameScene/Battle/Core/HoppingBattle3DScene.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "tests/game/GameScene/Battle/MiniScene.h"

namespace gameplay_test {

// A controller whose outcome the test decides.
class DecidedController : public BattleController {
    HOP_COMPONENT(DecidedController, BattleController)
  public:
    bool decided = false;
    // Counts how often the result is asked for, to show that the end of a battle is worked out
    // once. The result itself still comes from the base class.
    int results = 0;
    bool battleFinished() const override { return decided; }
    BattleResult GetBattleResult() override {
        ++results;
        return BattleController::GetBattleResult();
    }
};
HOP_REGISTER(DecidedController)

class Probe : public ViewEntity {
    // Adds nothing of its own: it is a registered concrete type through which the base class can
    // be put on an object and tested. The two probes below do the same for the box and capsule
    // bases.
    HOP_COMPONENT(Probe, ViewEntity)
};
HOP_REGISTER(Probe)
class BoxProbe : public BoxColliderEntity {
    HOP_COMPONENT(BoxProbe, BoxColliderEntity)
};
HOP_REGISTER(BoxProbe)
class CapsuleProbe : public CapsuleColliderEntity {
    HOP_COMPONENT(CapsuleProbe, CapsuleColliderEntity)
};
HOP_REGISTER(CapsuleProbe)

TEST_F(MiniSceneTest, ADecidedBattleEndsOnTheNextTenthFrameAndReportsOnce) {
    auto* c = Scene().CreateObject("BattleController")->Add<DecidedController>();
    int finished = 0;
    c->onBattleFinish = [&](const BattleResult&) { ++finished; };
    // The battle clock stays at zero until the start, while the frame count follows the engine's
    // from the beginning.
    Frames(2);
    EXPECT_FLOAT_EQ(c->time(), 0.f);
    EXPECT_EQ(c->frameCount(), engine::Time::FrameCount());
    c->decided = true;
    // Twenty frames include two tenth frames, so the check had its chance and was held back only
    // by the missing start.
    Frames(20);
    EXPECT_EQ(c->state(), BattleController::State_NotStarted) << "a battle never started never ends";
    c->decided = false;
    // Lines the start up with a frame number ending in 2, so that the steps below fall at known
    // distances from the next check.
    while (engine::Time::FrameCount() % 10 != 2)
        Frames(1);
    c->GameStart();
    const double started = engine::Time::Now();
    Frames(1);
    // One frame after the first start. If this call were obeyed, the clock would run one frame
    // behind the time compared at the end.
    c->GameStart();
    while (engine::Time::FrameCount() % 10 != 3)
        Frames(1);
    c->decided = true; // decided on a frame ending in 3
    // The battle is decided for six frames by now and must still be running, since none of them
    // was a tenth frame.
    while (engine::Time::FrameCount() % 10 != 9)
        Frames(1);
    EXPECT_EQ(c->state(), BattleController::State_Gaming);
    Frames(1);
    EXPECT_EQ(c->state(), BattleController::State_End);
    EXPECT_EQ(finished, 1);
    // Three more checks pass with the battle still decided, and neither the callback nor the
    // result is asked for again.
    Frames(30);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(c->results, 1);
    // Compared thirty frames after the end, so this also shows that the clock runs on once the
    // battle is over.
    EXPECT_NEAR(c->time(), engine::Time::Now() - started, 1e-4)
        << "a second start keeps the first start time";
}

TEST(BattleController, RoundsHalfUpAndTruncatesTowardZero) {
    // The values match adding one half and cutting the fraction: 2.4 becomes 2.9 and then 2, and
    // -0.7 becomes -0.2 and then 0, where rounding down would give -1.
    const std::pair<float, int> cases[] = {{2.5f, 3}, {2.4f, 2}, {-1.5f, -1}, {-0.7f, 0}};
    for (auto [v, r] : cases)
        EXPECT_EQ(BattleController::Round(v), r) << v;
}

TEST(Battle3DScene, WidensTheViewOnlyOnScreensNarrowerThanNineBySixteen) {
    struct Case {
        float w, h, fov;
    };
    // A result of -1 means that the view needs no change. For 1080 by 2340 the height is 2340 /
    // 1920 = 1.21875 times that of a 9 by 16 screen, and 60 * 1.21875 is 73.125. The last screen
    // is wider than 9 by 16.
    const Case cases[] = {{1080, 1920, -1}, {1080, 2340, 73.125f}, {1536, 2048, -1}};
    for (auto c : cases)
        EXPECT_NEAR(Battle3DScene::FitFieldOfView(c.w, c.h), c.fov, 1e-3f) << c.w << "x" << c.h;
}

TEST_F(MiniSceneTest, TheCameraRigTargetsTheRoleAtAShareOfItsHeightOrKeepsItsOwn) {
    auto* rig = Scene().CreateObject("Rig")->Add<BattleCameraParent>();
    rig->GetTransform().SetLocalPosition({0, 7, 0});
    // The target height is the share times the role's height, 0.5 * 4 = 2. With a share of 0 the
    // rig keeps its own height of 7.
    rig->followY = 0.5f;
    rig->SetRolePosition({1, 4, 2});
    EXPECT_EQ(rig->targetPos(), engine::Vec3(1, 2, 2));
    rig->followY = 0;
    rig->SetRolePosition({1, 4, 2});
    EXPECT_EQ(rig->targetPos(), engine::Vec3(1, 7, 2));
    // Setting the role's position moved only the target, so the rig still stands at (0, 7, 0) and
    // this frame takes it halfway to (1, 7, 2).
    Frames(1);
    EXPECT_EQ(rig->GetTransform().LocalPosition(), engine::Vec3(0.5f, 7, 1)) << "half the way per frame";
}

TEST_F(MiniSceneTest, EntitiesFindTheirControllerAgainAfterItWasDestroyed) {
    engine::SceneObject* holder = Scene().CreateObject("Holder");
    auto* entity = Scene().CreateObject("Entity", holder)->Add<Probe>();
    EXPECT_EQ(entity->battleController(), nullptr);
    auto* first = holder->Add<HoppingBattleController>();
    EXPECT_EQ(entity->battleController(), first) << "a miss is not cached";
    // The entity has remembered this controller by now, so it must see that it is gone and search
    // its parent again.
    Scene().DestroyNow(first);
    auto* second = holder->Add<HoppingBattleController>();
    EXPECT_EQ(entity->battleController(), second);
}

TEST_F(MiniSceneTest, BoxEntitiesFindOrMakeTheirCollider) {
    engine::SceneObject* o = Scene().CreateObject("Box");
    engine::SceneObject* child = Scene().CreateObject("Child", o);
    auto* childBox = child->Add<engine::BoxCollider>();
    auto* e = o->Add<BoxProbe>();
    EXPECT_EQ(e->boxCollider(), childBox) << "a child's box is found on first access, not on creation";

    auto* bare = Scene().CreateObject("Bare")->Add<BoxProbe>();
    // With no box on the object or below it, the first access makes one.
    engine::BoxCollider* made = bare->boxCollider();
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->IsTrigger()) << "a made box is a trigger whatever isTrigger says";
    EXPECT_FALSE(bare->isTrigger());

    bare->InitCol({1, 2, 3}, {0, 1, 0});
    // Each call adds a new box instead of resizing the last. With the one made on access that
    // gives three, and the entity then answers with the newest.
    bare->InitCol({4, 5, 6}, {0, 0, 1});
    EXPECT_EQ(bare->Owner()->GetAll<engine::BoxCollider>().size(), 3u);
    EXPECT_EQ(bare->boxCollider()->Size(), engine::Vec3(4, 5, 6));

    engine::SceneObject* gone = Scene().CreateObject("Gone");
    auto* doomed = gone->Add<BoxProbe>();
    Scene().DestroyNow(gone);
    EXPECT_EQ(doomed->boxCollider(), nullptr);
}

TEST_F(MiniSceneTest, ACapsuleEntityStandsItsCapsuleOnItsOrigin) {
    auto* e = Scene().CreateObject("Capsule")->Add<CapsuleProbe>();
    // Unlike the box entity, this one makes nothing on access, so InitCol has to come before the
    // collider is used.
    EXPECT_EQ(e->capsuleCollider(), nullptr);
    e->InitCol(0.5f, 2);
    ASSERT_NE(e->capsuleCollider(), nullptr);
    EXPECT_FLOAT_EQ(e->capsuleCollider()->Radius(), 0.5f);
    EXPECT_FLOAT_EQ(e->capsuleCollider()->Height(), 2.f);
    // The centre is raised by half the height, 2 / 2 = 1, so the capsule reaches from 0 to 2 above
    // the entity's origin.
    EXPECT_EQ(e->capsuleCollider()->Center(), engine::Vec3(0, 1, 0));
}

TEST_F(MiniSceneTest, ClampKeepsPositionsInsideTheCornersAndTheFlatRayRunsAtHeightOne) {
    Build(
        R"({"name":"Level","components":[{"type":"HoppingBattle3DScene","leftDown":{"ref":"ld"},"rightTop":{"ref":"rt"}}],
      "children":[{"name":"LD","id":"ld","position":[-4,0,-2]},{"name":"RT","id":"rt","position":[4,0,8]},
                  {"name":"Wall","layer":"Wall","position":[0,1,4],"components":[{"type":"BoxCollider","size":[2,0.5,0.5]}]}]})");
    auto* c = Controller();
    c->Init(nullptr, 0, root->Get<HoppingBattle3DScene>());
    // The margin of 1 is taken off each corner: x is held to 4 - 1 = 3 and z to -2 + 1 = -1, while
    // the height of 5 is left alone.
    EXPECT_EQ(c->ClampPos({10, 5, -3}, 1), engine::Vec3(3, 5, -1));
    Frames(1);
    engine::Vec3 hit;
    // The wall fills heights 0.75 to 1.25 and begins at z = 4 - 0.25 = 3.75. It is hit although
    // the given heights are 7 and -3, because the ray runs level at 1.
    EXPECT_TRUE(c->CheckBlockWithWall({0, 7, 0}, {0, -3, 5}, hit));
    EXPECT_NEAR(hit.z, 3.75f, 1e-3f);
    // Only 3.5 along the ground, which is short of the wall at 3.75. Measured with the drop in
    // height the length would be over 10 and would reach it.
    EXPECT_FALSE(c->CheckBlockWithWall({0, 7, 0}, {0, -3, 3.5f}))
        << "the ray stops at the horizontal distance";
    // Starts beyond the wall's far side at 4.25 and leads away from it.
    EXPECT_FALSE(c->CheckBlockWithWall({0, 0, 5}, {0, 0, 8}));
}

} // namespace gameplay_test
