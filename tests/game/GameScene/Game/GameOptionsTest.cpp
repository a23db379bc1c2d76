#include <gtest/gtest.h>

#include "GameScene/Game/GameOptions.h"

TEST(GameOptionsTest, ParsesTheGameOptionsBesideTheEngineOnes) {
    GameOptions game;
    std::string err;
    auto o = engine::ParseAppOptions(
        {"--headless", "--level", "11", "--bot", "--seed", "3", "--bot-hold", "1.5", "--exit-on-result"},
        game.Table(), err);
    ASSERT_TRUE(o) << err;
    EXPECT_TRUE(o->headless);
    EXPECT_EQ(o->seed, 3u);
    EXPECT_EQ(game.level, 11);
    EXPECT_TRUE(game.levelGiven);
    EXPECT_TRUE(game.bot);
    EXPECT_DOUBLE_EQ(game.botHold, 1.5);
    EXPECT_TRUE(game.exitOnResult);
    EXPECT_TRUE(game.Automatic());

    GameOptions neg;
    ASSERT_TRUE(engine::ParseAppOptions({"--level", "-3"}, neg.Table(), err));
    EXPECT_TRUE(neg.levelGiven); // a negative level is the game's to clamp, not "no level"
    EXPECT_EQ(neg.level, -3);
    GameOptions none;
    ASSERT_TRUE(engine::ParseAppOptions({}, none.Table(), err));
    EXPECT_FALSE(none.levelGiven);
    EXPECT_FALSE(none.Automatic());
}

TEST(GameOptionsTest, RefusesBadValues) {
    const std::vector<std::vector<std::string>> bad = {
        {"--bot-hold", "nan"}, {"--bot-hold", "-2"},       {"--bot-hold", "61"},
        {"--level", "1.5"},    {"--level", "99999999999"}, {"--level"},
    };
    for (const auto& args : bad) {
        GameOptions game;
        std::string err;
        EXPECT_FALSE(engine::ParseAppOptions(args, game.Table(), err)) << args[0];
        EXPECT_FALSE(err.empty());
    }
}
