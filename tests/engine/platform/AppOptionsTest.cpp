/*
 * Checks how a command line becomes an options record, with the engine's own options and a game's
 * extra ones read in a single pass. Stand plays the game: its table holds callbacks that write
 * back into it, so a test passes the table to ParseAppOptions and then looks at both the returned
 * options and the Stand. A refused line must give an empty result and a message in the error
 * string. The last test covers ParseDecimal by itself.
 */
#include <gtest/gtest.h>

#include "engine/platform/AppOptions.h"

using namespace engine;

namespace {
// A game's table of one flag and one checked value.
struct Stand {
    bool fast = false;
    std::string colour;
    // The callbacks capture this, so the Stand must stay alive and in place for as long as the
    // table may be called.
    OptionTable Table() {
        OptionTable t;
        t.Flag("--fast", [this] { fast = true; });
        t.Value("--colour", "NAME", [this](const std::string& v, std::string& error) {
            // A refused value returns before the assignment, so colour keeps its old content and
            // the error text names the value given.
            if (v != "red" && v != "blue") {
                error = "--colour wants red or blue, not \"" + v + "\"";
                return false;
            }
            colour = v;
            return true;
        });
        return t;
    }
};
} // namespace

TEST(AppOptionsTest, ParsesTheEngineOptionsAndHandsTheRestToTheGame) {
    Stand game;
    const OptionTable table = game.Table();
    std::string err;
    // The game's --fast and --colour stand between engine options on purpose: order must not
    // matter, and a value such as blue must go to the option before it.
    auto o = ParseAppOptions({"--headless", "--frames", "120", "--fast", "--seed", "7", "--data-dir", "D",
                              "--resources", "R", "--colour", "blue", "--size", "1080x1920", "--screenshot",
                              "s.png", "--gl-stats", "--frame-stats"},
                             table, err);
    // ASSERT leaves the test here on failure, so the dereferences below never touch an empty
    // result.
    ASSERT_TRUE(o) << err;
    EXPECT_TRUE(o->headless);
    EXPECT_EQ(o->frames, 120);
    EXPECT_EQ(o->seed, 7u);
    EXPECT_EQ(o->dataDir, "D");
    EXPECT_EQ(o->resourcesDir, "R");
    EXPECT_EQ(o->width, 1080);
    EXPECT_EQ(o->height, 1920);
    EXPECT_EQ(o->screenshot, "s.png");
    EXPECT_TRUE(o->glStats);
    EXPECT_TRUE(o->frameStats);
    EXPECT_TRUE(game.fast);
    EXPECT_EQ(game.colour, "blue");
    // Position 0 means the usage text starts with this, not merely contains it.
    EXPECT_EQ(AppUsage("demo", table).find("usage: demo [--headless]"), 0u);
    EXPECT_NE(AppUsage("demo", table).find(" [--fast] [--colour NAME]"), std::string::npos);
}

TEST(AppOptionsTest, RefusesUnknownOptionsAndBadValues) {
    // Each row must fail as a whole. Under the WIDTHxHEIGHT form, "0x10" is a width of 0, not a
    // hexadecimal number. The replay rows refuse a speed without a window, a speed of 0, a window
    // together with --headless, and replaying while recording.
    const std::vector<std::vector<std::string>> bad = {
        {"--nope"},
        {"--frames"},
        {"--frames", "-1"},
        {"--frames", "ten"},
        {"--seed", "x"},
        {"--size", "100"},
        {"--size", "0x10"},
        {"--size", "10x"},
        {"--data-dir"},
        {"--colour"},
        {"--colour", "green"},
        {"--level", "1"}, // a game option of another game
        // A path that is empty or is the next option (its value forgotten).
        {"--data-dir", ""},
        {"--data-dir", "--headless"},
        {"--resources", ""},
        {"--resources", "-R"},
        {"--screenshot", "--frames"},
        // Recordings and replays.
        {"--record"},
        {"--record", ""},
        {"--replay", "--headless"},
        {"--replay-window"},
        {"--replay-speed", "2"},
        {"--replay", "r", "--record", "w"},
        {"--replay", "r", "--replay-speed", "2"},
        {"--replay", "r", "--replay-window", "--replay-speed", "0"},
        {"--replay", "r", "--replay-window", "--replay-speed", "fast"},
        {"--replay", "r", "--replay-window", "--headless"},
    };
    for (const auto& args : bad) {
        // A new Stand and error string per row keep one row's message from satisfying the check
        // for the next.
        Stand game;
        std::string err;
        EXPECT_FALSE(ParseAppOptions(args, game.Table(), err)) << args[0];
        EXPECT_FALSE(err.empty());
    }
}

TEST(AppOptionsTest, HelpAndAGivenSeedAreNoted) {
    Stand game;
    std::string err;
    auto plain = ParseAppOptions({}, game.Table(), err);
    ASSERT_TRUE(plain) << err;
    EXPECT_FALSE(plain->help);
    EXPECT_FALSE(plain->seedGiven);
    EXPECT_EQ(plain->seed, 1u);
    for (const char* help : {"--help", "-h"}) {
        auto o = ParseAppOptions({"--headless", help}, game.Table(), err);
        ASSERT_TRUE(o) << err;
        EXPECT_TRUE(o->help);
    }
    // The seed given equals the default of 1, so only seedGiven can tell the two apart.
    auto seeded = ParseAppOptions({"--seed", "1"}, game.Table(), err);
    ASSERT_TRUE(seeded) << err;
    EXPECT_TRUE(seeded->seedGiven);
}

TEST(AppOptionsTest, AReplayPlaysHeadlessUnlessItIsWatched) {
    const struct {
        std::vector<std::string> args;
        bool headless;
        double speed;
    } cases[] = {
        {{"--replay", "r.replay"}, true, 1},
        {{"--replay", "r.replay", "--replay-window"}, false, 1},
        {{"--replay-window", "--replay", "r.replay", "--replay-speed", "0.5"}, false, 0.5},
    };
    for (const auto& c : cases) {
        Stand game;
        std::string err;
        auto o = ParseAppOptions(c.args, game.Table(), err);
        ASSERT_TRUE(o) << err;
        EXPECT_EQ(o->replay, "r.replay");
        // The argument count identifies the failing row, as the rows have 2, 3 and 5 arguments.
        EXPECT_EQ(o->headless, c.headless) << c.args.size();
        EXPECT_EQ(o->replaySpeed, c.speed);
        EXPECT_TRUE(o->record.empty());
    }
    Stand game;
    std::string err;
    auto rec = ParseAppOptions({"--record", "out.replay"}, game.Table(), err);
    ASSERT_TRUE(rec) << err;
    EXPECT_EQ(rec->record, "out.replay");
    // Recording, unlike replaying, does not turn headless on by itself.
    EXPECT_FALSE(rec->headless);
}

TEST(AppOptionsTest, DecimalsArePlainlyWritten) {
    const struct {
        const char* text;
        bool ok;
        double value;
    } cases[] = {
        {"0.25", true, 0.25}, {"12", true, 12},  {"-3.5", true, -3.5}, {"0", true, 0},
        {" 1", false, 0},     {"1 ", false, 0},  {"+1", false, 0},     {"1e2", false, 0},
        {"0x10", false, 0},   {"nan", false, 0}, {"", false, 0},       {"1.2.3", false, 0},
    };
    for (const auto& c : cases) {
        // No row expects -99, so finding it afterwards shows that a refused text left the output
        // untouched.
        double v = -99;
        EXPECT_EQ(ParseDecimal(c.text, v), c.ok) << c.text;
        EXPECT_EQ(v, c.ok ? c.value : -99) << c.text;
    }
}
