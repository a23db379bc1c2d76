// The automatic player with a skill: a simulated person who presses a reaction time after it sees the
// ball land and lets go off the moment it aims at by a normally distributed error of the skill's spread.
#include <cmath>
#include <vector>

#include "GameScene/Battle/Core/Editor/LevelBot.h"
#include "tests/game/GameScene/Battle/GameplayFixture.h"

namespace gameplay_test {

TEST(SimulatedPlayerDraws, NormalDrawsHaveMeanZeroAndSpreadOneAndReactionsStayNearAFifthOfASecond) {
    std::mt19937 rng(3);
    auto unit = [&] { return (static_cast<double>(rng()) + 0.5) / 4294967296.0; };
    const int n = 20000;
    double sum = 0, squares = 0, reactions = 0, lowest = 1, highest = 0;
    for (int i = 0; i < n; ++i) {
        const double x = LevelBot::StandardNormal(unit(), unit());
        sum += x;
        squares += x * x;
        const double r = LevelBot::ReactionTime(unit(), unit());
        reactions += r;
        lowest = std::min(lowest, r);
        highest = std::max(highest, r);
    }
    EXPECT_NEAR(sum / n, 0, 0.03);
    EXPECT_NEAR(std::sqrt(squares / n), 1, 0.03);
    EXPECT_NEAR(reactions / n, 0.2, 0.005);
    EXPECT_GE(lowest, 0.15);
    EXPECT_LE(highest, 0.3);
}

TEST(SimulatedPlayerDraws, TheSwingAngleIsReadAroundTheHubFromBelowTowardTheCourse) {
    struct Case {
        engine::Vec3 ball;
        double angle;
    };
    const engine::Vec3 hub(0, 2, 5);
    for (const Case& c : std::vector<Case>{{{0, 1, 5}, 0},
                                           {{0, 2, 6}, 90},
                                           {{0, 2, 4}, -90},
                                           {{0, 3, 5}, 180},
                                           {{0, 1.5, 5 + 0.5f * std::sqrt(3.f)}, 60}})
        EXPECT_NEAR(LevelBot::SwingAngle(c.ball, hub), c.angle, 1e-3) << c.angle;
    EXPECT_NEAR(LevelBot::ReleaseAngle(), 58.2, 0.1);
}

class SimulatedPlayerTest : public LevelTest {
  protected:
    struct Play {
        std::vector<double> releaseAngles; // the ball's angle around the hub when the throw left
        std::vector<double> pressDelays;   // seconds from the ball reaching a tray to the next press
        bool won = false;
    };
    // Plays the fixture level with the simulated player until the result, watching the drawn swing.
    Play PlayLevel(double skill, unsigned long long botSeed) {
        Play play;
        options.botSkill = skill;
        options.exitOnResult = true;
        seed = botSeed;
        Start();
        auto* bot = Scene().Find<LevelBot>();
        double lastAngle = 0, reached = -1;
        bool wasFlying = Flying();
        size_t codes = Controller()->CollisonNumber.size();
        int presses = bot->presses();
        for (int i = 0; i < 60 * 60 && !engine::QuitRequested(); ++i) {
            if (!Flying()) {
                engine::SceneObject* hub = Swing()->_ibochin.Get();
                lastAngle =
                    LevelBot::SwingAngle(Swing()->m_Ball->GetTransform().Position(),
                                         (hub ? hub->GetTransform() : Swing()->GetTransform()).Position());
            } else if (!wasFlying)
                play.releaseAngles.push_back(lastAngle);
            wasFlying = Flying();
            const auto& c = Controller()->CollisonNumber;
            for (; codes < c.size(); ++codes)
                if (c[codes] > 20)
                    reached = engine::Time::Now();
            if (bot->presses() != presses && reached >= 0) {
                play.pressDelays.push_back(engine::Time::Now() - reached);
                reached = -1;
            }
            presses = bot->presses();
            Frames(1);
        }
        play.won = Ball()->win();
        return play;
    }
};

TEST_F(SimulatedPlayerTest, WithoutErrorItThrowsAtTheExactPlayersPointAndPressesAReactionAfterLanding) {
    Play play = PlayLevel(0, 4);
    EXPECT_TRUE(play.won);
    ASSERT_GE(play.releaseAngles.size(), 5u);
    // The first throw leaves from the start hold, the others from a tray: all at the good point.
    for (double a : play.releaseAngles) {
        EXPECT_GE(a, LevelBot::ReleaseAngle() - 1);
        EXPECT_LE(a, LevelBot::ReleaseAngle() + 25);
    }
    ASSERT_GE(play.pressDelays.size(), 3u);
    for (double d : play.pressDelays)
        EXPECT_GE(d, 0.15) << "a person needs a moment to see the landing and press";
}

TEST_F(SimulatedPlayerTest, ItsReleasesSpreadWithTheSkill) {
    // Over a level's throws at a wide spread the releases leave far apart around the circle.
    Play play = PlayLevel(150, 5);
    ASSERT_GE(play.releaseAngles.size(), 2u);
    double lowest = 360, highest = -360;
    for (double a : play.releaseAngles) {
        lowest = std::min(lowest, a);
        highest = std::max(highest, a);
    }
    EXPECT_GT(highest - lowest, 30) << "150 ms at 300 degrees a second is 45 degrees of spread";
}

} // namespace gameplay_test
