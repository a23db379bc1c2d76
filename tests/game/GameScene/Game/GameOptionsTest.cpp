/*
 * Checks how the game's options are filled from two sources: a command line and the facts stored
 * with a recording. For the command line, GameOptions hands its Table() to
 * engine::ParseAppOptions, which writes the game's values into that object and returns the
 * engine's own options separately. For a replay, ReplayFacts() turns the options into strings and
 * UseReplayFacts() reads such strings back. A replayed date goes into the process-wide
 * DeviceFacts, so the test that sets one has to clear it again.
 */
#include <gtest/gtest.h>

#include "GameCommon/Common/View/UI/Words.h"
#include "GameCommon/SceneCommon/GameApp/DeviceFacts.h"
#include "GameScene/Game/GameOptions.h"

TEST(GameOptionsTest, ParsesTheGameOptionsBesideTheEngineOnes) {
    GameOptions game;
    std::string err;
    // Engine and game options are mixed in one list on purpose: headless and seed come back in o,
    // the rest land in game.
    auto o = engine::ParseAppOptions({"--headless", "--level", "11", "--bot", "--seed", "3", "--bot-hold",
                                      "1.5", "--bot-wait", "10", "--exit-on-result", "--levels", "4",
                                      "--shots", "S", "--dump-scene", "T.json", "--lang", "zh"},
                                     game.Table(), err);
    ASSERT_TRUE(o) << err;
    EXPECT_TRUE(o->headless);
    EXPECT_EQ(o->seed, 3u);
    EXPECT_EQ(game.level, 11);
    EXPECT_TRUE(game.levelGiven);
    EXPECT_TRUE(game.bot);
    EXPECT_DOUBLE_EQ(game.botHold, 1.5);
    EXPECT_DOUBLE_EQ(game.botWait, 10);
    EXPECT_TRUE(game.exitOnResult);
    EXPECT_TRUE(game.Automatic());
    EXPECT_EQ(game.levels, 4);
    EXPECT_EQ(game.shotsDir, "S");
    EXPECT_EQ(game.dumpScene, "T.json");
    EXPECT_EQ(game.lang, "zh");

    // Needs a fresh object: game already has bot set, which would hide whether a skill alone makes
    // Automatic() true.
    GameOptions skilled;
    ASSERT_TRUE(engine::ParseAppOptions({"--bot-skill", "60"}, skilled.Table(), err)) << err;
    EXPECT_DOUBLE_EQ(skilled.botSkill, 60);
    EXPECT_TRUE(skilled.Automatic()) << "a skill alone plays automatically";

    GameOptions neg;
    ASSERT_TRUE(engine::ParseAppOptions({"--level", "-3"}, neg.Table(), err));
    EXPECT_TRUE(neg.levelGiven); // a negative level is the game's to clamp, not "no level"
    EXPECT_EQ(neg.level, -3);
    // With no arguments levels stays -1, a value that cannot be asked for, since even 0 is refused
    // below.
    GameOptions none;
    ASSERT_TRUE(engine::ParseAppOptions({}, none.Table(), err));
    EXPECT_FALSE(none.levelGiven);
    EXPECT_FALSE(none.Automatic());
    EXPECT_EQ(none.levels, -1);
    GameOptions waits;
    ASSERT_TRUE(engine::ParseAppOptions({"--bot-wait", "2.5"}, waits.Table(), err));
    EXPECT_TRUE(waits.Automatic()) << "a pause before each press is the automatic player's";
}

TEST(GameOptionsTest, RefusesBadValues) {
    // Each entry is a whole argument list, so an entry of one string is an option whose value is
    // missing. 99999999999 is a well-formed number but exceeds a 32-bit int's 2147483647.
    const std::vector<std::vector<std::string>> bad = {
        {"--bot-hold", "nan"},
        {"--bot-hold", "-2"},
        {"--bot-hold", "61"},
        {"--bot-skill", "-1"},
        {"--bot-skill", "1001"},
        {"--bot-skill", "fast"},
        {"--level", "1.5"},
        {"--level", "99999999999"},
        {"--level"},
        {"--levels", "0"},
        {"--levels", "x"},
        {"--shots"},
        {"--dump-scene"},
        // Paths: empty, or the next option taken for one (its value forgotten).
        {"--shots", ""},
        {"--shots", "--bot"},
        {"--dump-scene", ""},
        {"--dump-scene", "-x"},
        {"--lang"},
        {"--lang", ""},
        // --bot-hold is as strict as the whole-number options: no spaces, signs, exponents or hexadecimal.
        {"--bot-hold", " 1"},
        {"--bot-hold", "1 "},
        {"--bot-hold", "+1"},
        {"--bot-hold", "1e1"},
        {"--bot-hold", "0x1p2"},
        {"--bot-hold", ""},
        {"--bot-hold", "1,5"},
        {"--bot-hold", "inf"},
        {"--bot-wait", "-1"},
        {"--bot-wait", "61"},
        {"--bot-wait", "x"},
    };
    for (const auto& args : bad) {
        // Options and err are new for each case, so a message left by an earlier refusal cannot
        // satisfy the check on err.
        GameOptions game;
        std::string err;
        EXPECT_FALSE(engine::ParseAppOptions(args, game.Table(), err)) << args[0];
        EXPECT_FALSE(err.empty());
    }
}

TEST(GameOptionsTest, ARecordingKeepsTheLevelAndDateThatAReplayTakes) {
    GameOptions recorded;
    recorded.level = -3;
    recorded.levelGiven = true;
    const auto facts = recorded.ReplayFacts();
    EXPECT_EQ(facts.at("level"), "-3");
    // The recorded language is the one the game is showing, as recorded.lang was never set here.
    EXPECT_EQ(facts.at("lang"), Words::Code(Words::Current()));
    LocalDateTime today;
    // The date depends on the day of the run, so only its form is checked.
    ASSERT_TRUE(DeviceFacts::ParseDate(facts.at("date"), today)) << facts.at("date");
    EXPECT_EQ(GameOptions().ReplayFacts().at("level"), ""); // no level asked for

    GameOptions replay;
    std::string err;
    ASSERT_TRUE(replay.UseReplayFacts({{"level", "-3"}, {"date", "2031-02-28"}, {"lang", "zh"}}, err)) << err;
    EXPECT_EQ(replay.lang, "zh");
    EXPECT_TRUE(replay.levelGiven);
    EXPECT_EQ(replay.level, -3);
    // The date has no field checked in GameOptions; it shows through the current DeviceFacts.
    const LocalDateTime seen = DeviceFacts::Current().LocalNow();
    EXPECT_EQ(seen.year, 2031);
    EXPECT_EQ(seen.month, 2);
    EXPECT_EQ(seen.day, 28);
    // Without this, whatever runs next in the process would still see 2031-02-28.
    DeviceFacts::SetCurrent(nullptr);

    // An empty level is what ReplayFacts() writes when none was asked for, so it must read back as
    // no level; absent date and lang are accepted too.
    GameOptions plain;
    ASSERT_TRUE(plain.UseReplayFacts({{"level", ""}}, err)) << err;
    EXPECT_FALSE(plain.levelGiven);

    // Each error is the key that the message must name. 2031-02-30 has the right form but February
    // 2031 ends on the 28th.
    const struct {
        std::map<std::string, std::string> facts;
        const char* error;
    } bad[] = {
        {{{"level", "two"}}, "level"},
        {{{"level", "99999999999"}}, "level"},
        {{{"date", "2031-02-30"}}, "date"},
        {{{"date", "yesterday"}}, "date"},
    };
    for (const auto& c : bad) {
        GameOptions g;
        std::string why;
        EXPECT_FALSE(g.UseReplayFacts(c.facts, why));
        EXPECT_NE(why.find(c.error), std::string::npos) << why;
    }
    DeviceFacts::SetCurrent(nullptr);
}
