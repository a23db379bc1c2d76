// The frame driver: real time in, the game's frames out at 60 a second whatever the display's rate, drawn
// once per call that ran any; a stall is caught up by a few frames at most; the frame limit and a quit
// stop it; its durations' summary.
#include <gtest/gtest.h>

#include <memory>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/FrameDriver.h"

using namespace engine;

namespace {

// Counts the frames that start and the renderings.
class Counter : public SceneSystem {
  public:
    int frames = 0, renders = 0;
    void OnInput(Scene&) override { ++frames; }
    void OnRender(Scene&) override { ++renders; }
};

// Asks to quit in the frame it is told to.
class Quitter : public Component {
    HOP_COMPONENT(Quitter, Component)
  public:
    int quitAt = -1, frames = 0;
    void OnFrame() override {
        if (++frames == quitAt)
            GetScene().RequestQuit(0);
    }
};
HOP_REGISTER(Quitter)

// The counting system added to a scene of its own.
Counter& AddCounter(Scene& scene) {
    auto counter = std::make_unique<Counter>();
    Counter& added = *counter;
    scene.AddSystem(std::move(counter));
    return added;
}

struct FrameDriverTest : ::testing::Test {
    Scene scene;
    Counter& counter = AddCounter(scene);
    FrameDriver driver;
    FrameDriverTest() { scene.GetClock().fixedStep = FrameDriver::kFrameSeconds; }
};

struct Display {
    const char* name;
    double refresh;   // refreshes a second
    double jitter;    // each refresh early or late by this much, alternately (seconds)
    int fewest, most; // frames run per refresh
};

TEST_F(FrameDriverTest, RunsSixtyFramesASecondAtAnyDisplayRate) {
    const Display displays[] = {
        {"30 Hz", 30, 0, 2, 2},   {"41 Hz", 41, 0, 1, 2},
        {"60 Hz", 60, 0, 1, 1},   {"60 Hz, 2 ms jitter", 60, 0.002, 1, 1},
        {"75 Hz", 75, 0, 0, 1},   {"90 Hz", 90, 0, 0, 1},
        {"120 Hz", 120, 0, 0, 1}, {"144 Hz", 144, 0, 0, 1},
        {"240 Hz", 240, 0, 0, 1}, {"20 Hz", 20, 0, 3, 3},
    };
    for (const Display& d : displays) {
        SCOPED_TRACE(d.name);
        Scene s;
        s.GetClock().fixedStep = FrameDriver::kFrameSeconds;
        Counter& c = AddCounter(s);
        FrameDriver f;
        const int refreshes = static_cast<int>(std::lround(10 * d.refresh));
        int fewest = 100, most = 0, drawnCalls = 0;
        for (int i = 0; i < refreshes; ++i) {
            const double jitter = i == 0 ? 0 : (i % 2 ? d.jitter : -d.jitter);
            const int ran = f.RunFor(s, 1.0 / d.refresh + jitter);
            fewest = std::min(fewest, ran);
            most = std::max(most, ran);
            drawnCalls += ran > 0;
        }
        EXPECT_NEAR(static_cast<double>(f.Frames()), 600, 1) << "10 s of any display is 600 frames";
        EXPECT_EQ(c.frames, f.Frames());
        EXPECT_EQ(fewest, d.fewest);
        EXPECT_EQ(most, d.most);
        EXPECT_EQ(c.renders, drawnCalls) << "one rendering per call that ran frames, none otherwise";
        EXPECT_EQ(f.Drawn(), drawnCalls);
        // Each frame is a frame of the virtual clock.
        EXPECT_FLOAT_EQ(s.GetClock().delta, FrameDriver::kFrameSeconds);
        EXPECT_NEAR(s.GetClock().now, static_cast<double>(f.Frames()) / 60.0, 1e-3);
    }
}

TEST_F(FrameDriverTest, AStallIsCaughtUpByFourFramesAtMostAndTheRestIsDropped) {
    EXPECT_EQ(driver.RunFor(scene, 1.0 / 60), 1);
    EXPECT_EQ(driver.RunFor(scene, 2.0), FrameDriver::kMaxFramesPerCall);
    EXPECT_EQ(driver.RunFor(scene, 1.0 / 60), 1) << "the stall's time beyond four frames is not played later";
    EXPECT_EQ(driver.RunFor(scene, 3.5 / 60), 3) << "a smaller delay is caught up whole";
    EXPECT_EQ(driver.RunFor(scene, 1.0 / 60), 1);
    EXPECT_EQ(counter.renders, 5);
    EXPECT_EQ(counter.frames, 10);
}

TEST_F(FrameDriverTest, NoTimeOrTimeBackwardsRunsNothingAndAResetForgetsTheTimeOwed) {
    EXPECT_EQ(driver.RunFor(scene, 0), 0);
    EXPECT_EQ(driver.RunFor(scene, -1), 0);
    EXPECT_EQ(driver.RunFor(scene, std::nan("")), 0);
    EXPECT_EQ(driver.RunFor(scene, 0.6 / 60), 0);
    EXPECT_NEAR(driver.UntilDue(), 0.4 / 60, 1e-9);
    driver.Reset();
    EXPECT_NEAR(driver.UntilDue(), 1.0 / 60, 1e-9);
    EXPECT_EQ(driver.RunFor(scene, 0.6 / 60), 0) << "the time before the reset is not owed";
    EXPECT_EQ(counter.frames, 0);
    EXPECT_EQ(counter.renders, 0);
}

TEST_F(FrameDriverTest, TheLimitAndAQuitStopTheFramesOfACall) {
    EXPECT_EQ(driver.RunFor(scene, 4.0 / 60, 2), 2);
    EXPECT_EQ(driver.RunFor(scene, 4.0 / 60, 0), 0);
    EXPECT_EQ(counter.renders, 1);
    Scene s;
    s.CreateObject("q")->Add<Quitter>()->quitAt = 2;
    FrameDriver f;
    EXPECT_EQ(f.RunFor(s, 4.0 / 60), 2) << "the frame that asked to quit is the last";
    EXPECT_EQ(f.RunFor(s, 1.0 / 60), 0);
}

TEST_F(FrameDriverTest, StepRunsAndDrawsOneFrameOfTheVirtualClock) {
    driver.Step(scene);
    driver.Step(scene);
    EXPECT_EQ(driver.Frames(), 2);
    EXPECT_EQ(driver.Drawn(), 2);
    EXPECT_EQ(counter.renders, 2);
    EXPECT_FLOAT_EQ(scene.GetClock().delta, FrameDriver::kFrameSeconds);
    EXPECT_EQ(driver.Stats().logic.Count(), 2);
    EXPECT_EQ(driver.Stats().render.Count(), 2);
}

TEST(DurationStatsTest, SummarisesItsDurations) {
    DurationStats d;
    EXPECT_EQ(d.Mean(), 0);
    EXPECT_EQ(d.Percentile(0.5), 0);
    for (double ms : {1.0, 2.0, 3.0, 4.0, 100.0})
        d.Add(ms / 1e3);
    d.Add(-1); // a clock gone backwards counts as nothing
    EXPECT_EQ(d.Count(), 6);
    EXPECT_NEAR(d.Mean(), 0.110 / 6, 1e-9);
    EXPECT_DOUBLE_EQ(d.Max(), 0.1);
    EXPECT_NEAR(d.Percentile(0.5), 0.002, 1e-5);
    EXPECT_NEAR(d.Percentile(0.8), 0.004, 1e-5);
    EXPECT_DOUBLE_EQ(d.Percentile(1), 0.1) << "beyond the buckets, the largest";
    EXPECT_NEAR(d.Percentile(0), 0, 1e-5);
    FrameStats stats;
    stats.logic = d;
    EXPECT_EQ(FrameStatsLine(stats), "frame-stats frames=6 logic-ms=18.333 p50=2.005 p95=100.000 max=100.000 "
                                     "drawn=0 render-ms=0.000 p50=0.000 p95=0.000 max=0.000");
}

} // namespace
