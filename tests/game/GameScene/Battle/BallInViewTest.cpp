// Every level keeps its ball and its landing in view: the automatic player plays each map through the app at
// a desktop and a tall phone size, and every frame of play is measured on the frame's draw list. The ball
// must show at least 80 % of itself in 98 % of the frames (nothing of the course, the start post or the HUD
// in front of it), and while it flies the landing ahead (the middle of the next tray, or the goal column)
// must show in 98 % of the frames.
#include <cstdio>

#include "GameScene/Battle/Core/BallEntity.h"
#include "GameScene/Battle/Core/Editor/BallView.h"
#include "engine/render/RenderWorld.h"
#include "tests/game/GameScene/Screens/BattleScreensFixture.h"

namespace screens_test {

namespace {
struct ViewCase {
    int map;
    int width, height;
};
std::string CaseName(const ::testing::TestParamInfo<ViewCase>& info) {
    return "Map" + std::to_string(info.param.map) + "_" + std::to_string(info.param.width) + "x" +
           std::to_string(info.param.height);
}
std::vector<ViewCase> AllCases() {
    std::vector<ViewCase> cases;
    for (int map = 0; map <= 10; ++map)
        for (auto [w, h] : {std::pair{540, 960}, {1080, 2340}})
            cases.push_back({map, w, h});
    return cases;
}
} // namespace

class BallInViewTest : public BattleScreensTest, public ::testing::WithParamInterface<ViewCase> {};

TEST_P(BallInViewTest, TheBallAndItsLandingStayInViewThroughABotPlay) {
    const ViewCase& vc = GetParam();
    runner.reset();
    Game::SetEnterBattleHandler({});
    runner = std::make_unique<engine::HeadlessRunner>(vc.width, vc.height);
    options.bot = true;
    Launch(vc.map);
    engine::RenderWorld& world = Scene().EnsureSystem<engine::RenderWorld>();
    int frames = 0, inside = 0, seen = 0, seenWithCubes = 0, flying = 0, landingSeen = 0, worst = 25;
    bool won = false;
    const bool ended = PlayUntil(
        [&] {
            BallViewSample s;
            if (!BallView::Measure(Scene(), world.BuildFrame(Scene()), s)) {
            } else if (s.insideCourse) {
                ++inside; // left to the swing's rules: no content shows a ball inside a floor
            } else {
                ++frames;
                seen += s.ballShare >= 0.8f;
                seenWithCubes += s.ballShareWithCubes >= 0.8f;
                worst = std::min(worst, static_cast<int>(s.ballShare * 25 + 0.5f));
                if (s.flying && s.landingKnown) {
                    ++flying;
                    landingSeen += s.landingInView;
                }
            }
            HoppingBattleController* c = Controller();
            won = c && c->state() == BattleController::State_End && c->ball().front()->win();
            return c && c->state() == BattleController::State_End;
        },
        90);
    ASSERT_TRUE(ended) << "the level did not end";
    EXPECT_TRUE(won) << "the automatic player lost";
    ASSERT_GT(frames, 100);
    ASSERT_GT(flying, 20);
    const double ballShown = static_cast<double>(seen) / frames;
    const double landingShown = static_cast<double>(landingSeen) / flying;
    std::printf("ball-view map=%d size=%dx%d frames=%d inside-tray=%d ball=%.1f%% with-cubes=%.1f%% "
                "landing=%.1f%% worst=%d/25\n",
                vc.map, vc.width, vc.height, frames, inside, ballShown * 100, 100.0 * seenWithCubes / frames,
                landingShown * 100, worst);
    EXPECT_GE(ballShown, 0.98) << "frames with at least 80 % of the ball shown";
    EXPECT_GE(landingShown, 0.98) << "flight frames with the landing in view";
    // The camera looks down on the trays steeply enough that the blocks of cubes, standing or flung about
    // by a landing, hide most of the ball in fewer than one frame in five.
    EXPECT_GE(static_cast<double>(seenWithCubes) / frames, 0.8)
        << "frames with the ball shown over the blocks";
}

INSTANTIATE_TEST_SUITE_P(EveryMapAndSize, BallInViewTest, ::testing::ValuesIn(AllCases()), CaseName);

} // namespace screens_test
