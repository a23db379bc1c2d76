// The touch surface (stick offsets, one tracked finger, one hold step per physics step), the harness's
// delayed start and restarts, and the runner's refusal of a level template that lacks a required part.
#include <unistd.h>

#include <string>

#include "GameCommon/SceneCommon/Battle/EditorTestUI.h"
#include "GameScene/Battle/Core/Editor/HoppingEditorTestUI.h"
#include "GameScene/Battle/Core/HoppingBattle3DScene.h"
#include "GameScene/Battle/Core/MoveDownControl.h"
#include "GameScene/Battle/UI/BattleJoinPad.h"
#include "GameScene/Battle/UI/BattleJoinPadEvent.h"
#include "engine/assets/Template.h"
#include "engine/render/Camera.h"
#include "tests/game/GameScene/Battle/GameplayFixture.h"

namespace gameplay_test {

// Listen puts recorders on the pad's three callbacks: moves keeps the stick offset of each hold
// step, while downs and ups count presses and releases. The tests call Start before Listen,
// because the pad is looked up in the running scene.
class TouchTest : public LevelTest {
  protected:
    std::vector<engine::Vec2> moves;
    int downs = 0, ups = 0;
    BattleJoinPad* Pad() { return Scene().Find<BattleJoinPad>(); }
    BattleJoinPadEvent* Surface() { return Scene().Find<BattleJoinPadEvent>(); }
    void Listen() {
        BattleJoinPad* pad = Pad();
        pad->onMove = [this](engine::Vec2 v) { moves.push_back(v); };
        pad->onPointerDown = [this](engine::Vec3) { ++downs; };
        pad->onPointerUp = [this](engine::Vec3) { ++ups; };
    }
};

TEST_F(TouchTest, TheStickOffsetIsDeadInsideTenPixelsAndCappedAtEighty) {
    Start();
    Listen();
    // One sixtieth of a second as a float. Hold steps come once per physics step, so the step
    // counts in these tests rest on this value.
    EXPECT_FLOAT_EQ(engine::Time::FixedStep(), 0.016666668f);
    Press();
    Frames(2);
    // Each dx is measured from the place of the press, not from the previous move. 5 pixels lie in
    // the dead zone and give 0, 40 give 40/80 = 0.5, and 200 are capped at 80 and give 1.
    const std::pair<float, engine::Vec2> cases[] = {{5, {0, 0}}, {40, {0.5f, 0}}, {200, {1, 0}}};
    for (auto [dx, expected] : cases) {
        Move(finger + engine::Vec2(dx, 0));
        Frames(2);
        ASSERT_FALSE(moves.empty());
        EXPECT_EQ(moves.back(), expected) << dx;
    }
    Release();
    Frames(1);
    EXPECT_EQ(ups, 1);
}

TEST_F(TouchTest, HoldingStillForASecondGivesSixtyHoldSteps) {
    Start();
    Listen();
    Press();
    Frames(1);
    // Drops what the frame of the press itself reported, so that just the 60 held frames are
    // counted.
    moves.clear();
    Frames(60);
    EXPECT_EQ(moves.size(), 60u);
    Release();
    Frames(2);
    // The two frames before this let the release take effect; a step recorded after the clear
    // would mean that the hold went on without a finger.
    moves.clear();
    Frames(10);
    EXPECT_TRUE(moves.empty());
}

TEST_F(TouchTest, ASecondFingerIsIgnoredAndLiftingTheFirstReleases) {
    Start();
    Listen();
    Press(finger);
    Frames(1);
    // The second finger has pointer id 1 and its own place, and goes straight into the input queue
    // while finger 0 is still down.
    engine::Input::Of(Scene()).Queue(engine::InputEvent::Down({200, 300}, 1));
    Frames(1);
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(Surface()->trackedPointer(), 0);
    // Lifting the finger that isn't tracked must not end the hold, so ups stays 0 until pointer 0
    // is lifted.
    Release(1);
    Frames(1);
    EXPECT_EQ(ups, 0);
    Release(0);
    Frames(1);
    EXPECT_EQ(ups, 1);
    EXPECT_EQ(Surface()->trackedPointer(), BattleJoinPadEvent::noPointerId);
}

TEST_F(LevelTest, TheHarnessStartsPlayOneSecondAfterItsFirstFrame) {
    BattleData data;
    // Level 11 differs from map id 1 on purpose, so that the last check can tell which of the two
    // the controller took.
    data.level = 11;
    data.mapData = std::make_shared<BattleMapData>();
    data.mapData->mapId = 1;
    ASSERT_TRUE(LevelRunner::SetUp(Scene(), options, data));
    Frames(1);
    const double first = engine::Time::Now();
    while (!Controller()->GameStarted())
        Frames(1);
    // The tolerance is one and a half frames, 0.025 s, since the start can be seen only on a whole
    // frame.
    EXPECT_NEAR(engine::Time::Now() - first, 1.0, 1.5 / 60);
    EXPECT_EQ(Controller()->mapId, 11) << "the routed level, not the template's map id";
}

TEST_F(LevelTest, ARestartBringsUpAnUntouchedCopyAndKeepsOneInReserve) {
    Start();
    // The course's segments of the level in play (its own, under its level scene).
    auto segments = [&] {
        // Counts switched-off segments too, so the number doesn't depend on how far the play has
        // got.
        for (auto* s : Scene().FindAll<HoppingBattle3DScene>())
            return s->Owner()->GetAllInDescendants<MoveDownControl>(true).size();
        return size_t{0};
    };
    const size_t firstRun = segments();
    // Without this check, two counts of 0 would pass the comparison at the end.
    ASSERT_GT(firstRun, 0u);
    auto* ui = Scene().Find<HoppingEditorTestUI>();
    ASSERT_NE(ui, nullptr);
    Ball()->OnFail();
    Frames(10);
    ASSERT_EQ(Controller()->state(), BattleController::State_End);
    // This click comes 10 frames, about 0.17 s, after the failure, so it must change nothing; the
    // one after a further 1.1 s restarts.
    ui->OnClickContinue();
    Frames(1);
    EXPECT_EQ(Scene().FindAll<HoppingBattleController>().size(), 1u) << "a click within a second is ignored";
    Seconds(1.1);
    ui->OnClickContinue();
    Frames(2);
    // The search includes inactive scenes: the two expected are the copy now in play and the one
    // held in reserve, so the failed run's scene must be gone.
    auto scenes = Scene().FindAll<HoppingBattle3DScene>(true);
    int active = 0;
    for (auto* s : scenes)
        active += s->Owner()->ActiveInHierarchy() ? 1 : 0;
    EXPECT_EQ(scenes.size(), 2u);
    EXPECT_EQ(active, 1);
    ASSERT_NE(Controller(), nullptr);
    while (!Controller()->GameStarted())
        Frames(1);
    EXPECT_TRUE(Ball()->gaming()) << "the new run starts from the template's state";
    EXPECT_EQ(segments(), firstRun) << "the copy holds none of the segments the first run laid";
}

// A map whose template lacks a part, or is missing, is refused with one error line; no other level is
// played in its place.
TEST_F(LevelTest, ABrokenOrMissingTemplateIsRefusedWithOneLine) {
    struct Case {
        int mapId;
        const char* line;
    };
    const Case cases[] = {
        {2, "has no PlayerControl under its logic items parent"},
        {3, "level 3: cannot load the level template B_Battle/Battle/Maps/场景3"},
    };
    for (const Case& c : cases) {
        BattleData data;
        data.level = c.mapId;
        data.mapData = std::make_shared<BattleMapData>();
        data.mapData->mapId = c.mapId;
        // A new capture for each case, so the count of one error line starts from zero.
        engine::LogCapture log;
        EXPECT_FALSE(LevelRunner::SetUp(Scene(), options, data));
        ASSERT_EQ(log.Count(engine::LogLevel::Error), 1) << log.All();
        EXPECT_TRUE(log.Contains(c.line)) << log.All();
        // A refused level leaves no controller behind, and the next case can use the same scene.
        EXPECT_EQ(Scene().Find<HoppingBattleController>(), nullptr);
    }
}

TEST(LevelRunner, NamesTheFirstMissingPartOfALevelTemplate) {
    struct Case {
        const char* json;
        const char* missing;
    };
    // Each template adds to the one before, so the part named is the first one missing in the
    // order of the checks: scene, logic items parent, ball, camera. The last has them all and
    // gives an empty text.
    const Case cases[] = {
        {R"({"name":"L"})", "no HoppingBattle3DScene"},
        {R"({"name":"L","components":[{"type":"HoppingBattle3DScene"}]})", "no logic items parent"},
        {R"({"name":"L","components":[{"type":"HoppingBattle3DScene"}],"children":[{"name":"逻辑物件","children":[{"name":"P","components":[{"type":"PlayerControl"}]}]}]})",
         "no ball"},
        {R"({"name":"L","components":[{"type":"HoppingBattle3DScene"}],"children":[{"name":"逻辑物件","children":[
            {"name":"P","components":[{"type":"PlayerControl"}]},{"name":"B","components":[{"type":"BallEntity"}]}]}]})",
         "no camera"},
        {R"({"name":"L","components":[{"type":"HoppingBattle3DScene"}],"children":[{"name":"C","components":[{"type":"Camera"}]},{"name":"逻辑物件","children":[
            {"name":"P","components":[{"type":"PlayerControl"}]},{"name":"B","components":[{"type":"BallEntity"}]}]}]})",
         ""},
    };
    for (const Case& c : cases) {
        auto t = engine::Template::Parse(c.json, "case", nullptr);
        ASSERT_NE(t, nullptr) << c.json;
        std::string got = LevelRunner::CheckTemplate(*t->Root());
        // The empty case needs its own comparison: searching for an empty text succeeds in any
        // string, so an unexpected error would pass.
        if (*c.missing)
            EXPECT_NE(got.find(c.missing), std::string::npos) << got;
        else
            EXPECT_EQ(got, "");
    }
}

TEST(LevelRunner, FormatsTheResultLine) {
    // The values are level, score, win and star, while the line prints win before score. The time
    // gets two decimals, so 41.5 becomes 41.50.
    BattleResult r{12, 30, true, 3};
    EXPECT_EQ(LevelRunner::FormatResult(r, 41.5f),
              "battle-result level=12 win=true score=30 star=3 time=41.50");
}

} // namespace gameplay_test

namespace gameplay_test {

TEST(LevelRunner, RunsALevelHeadlessToItsResultAndRefusesABrokenOne) {
    // The runner's engine has its own resource store, on the fixture's resources.
    engine::AppOptions options;
    options.headless = true;
    options.seed = 1;
    options.resourcesDir = GameplayResources();
    // The process id keeps the data of test processes running side by side apart.
    options.dataDir = testing::TempDir() + "level-runner-" + std::to_string(::getpid());
    GameOptions game;
    // The automatic player plays and the run ends at the result, so RunLevel returns without
    // anyone at the controls.
    game.bot = true;
    game.exitOnResult = true;
    BattleData data;
    data.level = 1;
    data.mapData = std::make_shared<BattleMapData>();
    data.mapData->mapId = 1;
    ::testing::internal::CaptureStdout();
    int code = LevelRunner::RunLevel(options, game, data);
    std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(code, 0);
    EXPECT_NE(out.find("battle-result level=1 win=true"), std::string::npos) << out;

    // Only the map id changes and the level stays 1, so the refusal shows that the map id picks
    // the template.
    data.mapData->mapId = 2;
    engine::LogCapture log;
    EXPECT_EQ(LevelRunner::RunLevel(options, game, data), 1);
    EXPECT_TRUE(log.Contains("has no PlayerControl")) << log.All();
    // The routed data is set through a static call and would outlast this test, so it's cleared
    // for the tests that follow.
    HoppingBattleSceneEditorTest::SetRoutedData(nullptr);
}

} // namespace gameplay_test
