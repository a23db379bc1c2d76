#include <gtest/gtest.h>

#include "engine/platform/AppOptions.h"

using namespace engine;

TEST(AppOptionsTest, ParsesEveryOption) {
    std::string err;
    auto o = ParseAppOptions({"--headless",
                              "--frames",
                              "120",
                              "--seed",
                              "7",
                              "--data-dir",
                              "D",
                              "--resources",
                              "R",
                              "--size",
                              "1080x1920",
                              "--screenshot",
                              "s.png",
                              "--shots",
                              "S",
                              "--dump-scene",
                              "T.json",
                              "--level",
                              "11",
                              "--bot",
                              "--bot-hold",
                              "1.5",
                              "--exit-on-result"},
                             err);
    ASSERT_TRUE(o) << err;
    EXPECT_TRUE(o->headless);
    EXPECT_EQ(o->frames, 120);
    EXPECT_EQ(o->seed, 7u);
    EXPECT_EQ(o->dataDir, "D");
    EXPECT_EQ(o->resourcesDir, "R");
    EXPECT_EQ(o->width, 1080);
    EXPECT_EQ(o->height, 1920);
    EXPECT_EQ(o->screenshot, "s.png");
    EXPECT_EQ(o->shotsDir, "S");
    EXPECT_EQ(o->dumpScene, "T.json");
    EXPECT_EQ(o->level, 11);
    EXPECT_TRUE(o->levelGiven);
    auto neg = ParseAppOptions({"--level", "-3"}, err);
    ASSERT_TRUE(neg);
    EXPECT_TRUE(neg->levelGiven); // a negative level is the game's to clamp, not "no level"
    EXPECT_EQ(neg->level, -3);
    EXPECT_FALSE(ParseAppOptions({}, err)->levelGiven);
    EXPECT_TRUE(o->bot);
    EXPECT_DOUBLE_EQ(o->botHold, 1.5);
    EXPECT_TRUE(o->exitOnResult);
}

TEST(AppOptionsTest, RefusesUnknownOptionsAndBadValues) {
    const std::vector<std::vector<std::string>> bad = {
        {"--nope"},           {"--frames"},       {"--frames", "-1"},
        {"--frames", "ten"},  {"--seed", "x"},    {"--size", "100"},
        {"--size", "0x10"},   {"--size", "10x"},  {"--bot-hold", "nan"},
        {"--bot-hold", "-2"}, {"--level", "1.5"}, {"--data-dir"},
        {"--shots"},          {"--dump-scene"},
    };
    for (const auto& args : bad) {
        std::string err;
        EXPECT_FALSE(ParseAppOptions(args, err)) << args[0];
        EXPECT_FALSE(err.empty());
    }
}
