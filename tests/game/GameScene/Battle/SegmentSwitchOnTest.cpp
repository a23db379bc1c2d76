// A segment switched on by the press after a landing, on a real map played by the automatic player: its
// blocks, breakable block and figure come up one per frame after the rest of it, each group whole (no cube of
// a standing block is released by coming up), and the segment's tracker still knows its breakable block, so
// that landing on the segment takes the block away.
#include <algorithm>

#include "GameScene/Battle/Core/BlockEntity.h"
#include "GameScene/Battle/Core/CubeEntity.h"
#include "GameScene/Battle/Core/MoveDownControl.h"
#include "GameScene/Battle/Core/RocketControl.h"
#include "GameScene/Battle/Core/VulnerAbControl.h"
#include "tests/game/GameScene/Battle/GameplayFixture.h"

namespace gameplay_test {
namespace {

class SegmentSwitchOnTest : public LevelTest {
  protected:
    engine::ResourceStore content{std::string(HOPPING_SOURCE_DIR) + "/assets/Resources"};
    void SetUp() override {
        LevelTest::SetUp();
        engine::ResourceStore::SetCurrent(&content);
        options.bot = true;
    }
    // The segment's children that bring cubes, and how many of them are up.
    static std::vector<engine::SceneObject*> Groups(engine::SceneObject& segment) {
        std::vector<engine::SceneObject*> groups;
        for (engine::Transform* t : segment.GetTransform().Children())
            if (t->Owner().GetInDescendants<BlockEntity>(true) ||
                t->Owner().GetInDescendants<RocketControl>(true))
                groups.push_back(&t->Owner());
        return groups;
    }
    static int GroupsUp(engine::SceneObject& segment) {
        auto groups = Groups(segment);
        return static_cast<int>(
            std::count_if(groups.begin(), groups.end(), [](auto* g) { return g->ActiveInHierarchy(); }));
    }
    bool Reached(int segment) {
        const auto& codes = Controller()->CollisonNumber;
        return std::find(codes.begin(), codes.end(), 20 + segment) != codes.end();
    }
};

TEST_F(SegmentSwitchOnTest, GroupsComeUpOnePerFrameWholeAndLandingStillTakesTheBreakableAway) {
    Start(1, 1);
    engine::SceneObject* second = Course()->twoobj();
    ASSERT_NE(second, nullptr);
    const int groups = static_cast<int>(Groups(*second).size());
    ASSERT_GE(groups, 3) << "two blocks and the breakable block at least";
    ASSERT_TRUE(PlayUntil([&] { return second->ActiveSelf(); }, 20)) << "segment 2 was never switched on";

    // The frame of the press brings the segment and its first group; each frame after it one more.
    for (int up = 1; up <= groups; ++up) {
        EXPECT_EQ(GroupsUp(*second), up);
        Frames(1);
    }
    EXPECT_EQ(GroupsUp(*second), groups);

    // Every cube that stands on another came up with its neighbours: none has been let go, and none needed a
    // probe of its own to know it.
    Frames(2);
    int standing = 0;
    for (CubeEntity* c : second->GetAllInDescendants<CubeEntity>(false)) {
        if (c->checkDir == CubeEntity::CheckDir::none || !c->block())
            continue;
        ++standing;
        auto* body = c->Owner()->Get<engine::RigidBody>();
        ASSERT_NE(body, nullptr);
        EXPECT_TRUE(body->IsKinematic()) << c->Owner()->Name() << " fell when its block came up";
        EXPECT_EQ(c->detecter(), nullptr) << c->Owner()->Name() << " made a probe when its block came up";
    }
    EXPECT_GT(standing, 300);

    VulnerAbControl* breakable = second->GetInDescendants<VulnerAbControl>(true);
    ASSERT_NE(breakable, nullptr);
    ASSERT_TRUE(PlayUntil([&] { return Reached(2); }, 20)) << "the automatic player should land on segment 2";
    // The ball reaches the segment's landing volume a little above the tray and comes down onto it soon
    // after.
    EXPECT_TRUE(PlayUntil([&] { return !breakable->Owner()->ActiveSelf(); }, 0.5))
        << "landing on the segment takes its breakable block away";
}

} // namespace
} // namespace gameplay_test
