// Rapid tapping on a real map: each press may place at most the one segment that follows the segment the
// ball has reached, so tapping fast neither stacks segments nor carries the ball through the course.
#include <algorithm>

#include "GameScene/Battle/Core/MoveDownControl.h"
#include "tests/game/GameScene/Battle/GameplayFixture.h"

namespace gameplay_test {
namespace {

class RapidTapTest : public LevelTest {
  protected:
    engine::ResourceStore content{std::string(HOPPING_SOURCE_DIR) + "/assets/Resources"};
    void SetUp() override {
        LevelTest::SetUp();
        engine::ResourceStore::SetCurrent(&content);
    }
    // Segments standing in the course: placed (active) and not sunk.
    int PlacedSegments() {
        int n = 0;
        for (MoveDownControl* m : Scene().FindAll<MoveDownControl>())
            n += m->Owner()->ActiveInHierarchy() ? 1 : 0;
        return n;
    }
    int ReachedSegments() {
        int n = 0;
        for (int code : Controller()->CollisonNumber)
            n += code > 20 && code <= 24 ? 1 : 0;
        return n;
    }
};

TEST_F(RapidTapTest, TwelveTapsASecondPlaceOneSegmentPerLandingAndDoNotWin) {
    Start(1, 1);
    const double start = engine::Time::Now();
    int taps = 0;
    while (engine::Time::Now() - start < 8 && !Ball()->win()) {
        Press();
        Frames(2);
        Release();
        Frames(3);
        ++taps;
        // The first segment stands from the start; each landing lets one more be placed.
        ASSERT_LE(PlacedSegments(), ReachedSegments() + 1) << "after " << taps << " taps";
    }
    EXPECT_GE(taps, 90);
    std::string codes;
    for (int c : Controller()->CollisonNumber)
        codes += std::to_string(c) + " ";
    EXPECT_FALSE(Ball()->win()) << "tapping won the level in " << engine::Time::Now() - start << " s, codes "
                                << codes << " taps " << taps << " ball z "
                                << Player()->ropeEnd()->Position().z;
}

} // namespace
} // namespace gameplay_test
