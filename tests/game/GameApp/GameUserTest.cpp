/*
 * Follows the player's profile from its stored JSON text into the running game and back. A launch
 * reads the record, replaces it if it is unreadable, brings the level and star list into range and
 * counts a new login day; later updates write the whole record again. Tests therefore prepare the
 * store, launch, and compare both the user in memory and the stored text. Tests with several
 * stored records relaunch between them, because a game reads its record only when it starts.
 */
#include <climits>
#include <nlohmann/json.hpp>

#include "GameScene/Game/HoppingGame.h"
#include "GameScene/Game/HoppingGameData.h"
#include "GameScene/Game/HoppingLocalUserData.h"
#include "game/AppCoreFixture.h"

using engine::LogCapture;
using engine::LogLevel;

namespace {
struct GameUserTest : AppCoreFixture {
    HoppingGame* Launch() { return HoppingGame::CreateInScene(*scene); }
    GameUser& User() { return *Game::Instance()->user(); }
    // Parses the store's text afresh on each call, so it shows what was saved and not what the
    // user holds in memory. It throws if the text is not JSON.
    nlohmann::json Stored() const { return nlohmann::json::parse(StoredRecord()); }
};

// Compared as exact text, so field order and the mix of empty lists and null matter. It already
// holds one login day, and the 99 zeros match the default maximum level.
const std::string kFirstLaunchRecord =
    R"({"id":0,"coin":0,"diamond":0,"level":0,"blueprints":[],"loginDays":1,)"
    R"("acquiredDailyRewared":[],"acquiredMissionReward":null,"levelStars":[)" +
    Zeros(99) + "]}";
} // namespace

TEST_F(GameUserTest, FirstLaunchStoresTheFirstLaunchRecordAndCountsTheDay) {
    LogCapture log;
    Launch();
    EXPECT_EQ(StoredRecord(), kFirstLaunchRecord);
    // The mark is the day of the month alone, 17 from the fixture's date.
    EXPECT_EQ(prefs->GetInt(GameUser::LastLoginDayKey), 17);
    // The new-day line is logged at error level, so an ordinary first launch counts one error.
    EXPECT_EQ(log.Count(LogLevel::Error), 1) << log.All();
    EXPECT_EQ(log.lines.at(0).text, "[MSG:登录天数+1:1]\t");
    EXPECT_EQ(User().loginDays(), 1);
    EXPECT_EQ(User().level(), 0);
    ASSERT_TRUE(User().levelStars());
    EXPECT_EQ(User().levelStars()->size(), 99u);

    // Written to disk by the end of the first frame.
    scene->Frame(1.f / 60.f);
    engine::PreferencesStore onDisk(prefsDir);
    EXPECT_EQ(onDisk.GetString(Game::LocalUserDataKey), kFirstLaunchRecord);
    EXPECT_EQ(onDisk.GetInt(GameUser::LastLoginDayKey), 17);
}

TEST_F(GameUserTest, FirstLaunchRecordIsStoredBeforeTheNewDayIsCounted) {
    // The day is already marked (say the profile was removed by hand): only the first-launch record is
    // written.
    prefs->SetInt(GameUser::LastLoginDayKey, 17);
    Launch();
    // The mark equals the device's day, so no day is added and the count stays at its initial 0.
    EXPECT_EQ(Stored()["loginDays"], 0);
    EXPECT_TRUE(Stored()["acquiredMissionReward"].is_null());
    EXPECT_EQ(Stored()["levelStars"].size(), 99u);
}

TEST_F(GameUserTest, LaterLaunchesCountOnlyANewDayOfTheMonth) {
    const struct {
        int month, day;
        int loginDays;
    } launches[] = {
        {3, 17, 1}, // same day: nothing changes
        {3, 18, 2}, // next day
        {4, 18, 2}, // same day number in another month does not count
        {4, 2, 3},  {4, 3, 4},
    };
    // Counts the 17th as day one. The rows build on each other: each starts from the record and
    // the day mark left by the one before.
    Launch();
    for (auto& l : launches) {
        SCOPED_TRACE(std::to_string(l.month) + "-" + std::to_string(l.day));
        const std::string before = StoredRecord();
        const int daysBefore = User().loginDays();
        Relaunch();
        // The date must change before the launch, which is when the day is compared.
        device.now.month = l.month;
        device.now.day = l.day;
        LogCapture log;
        Launch();
        EXPECT_EQ(User().loginDays(), l.loginDays);
        EXPECT_EQ(prefs->GetInt(GameUser::LastLoginDayKey), l.day);
        if (l.loginDays == daysBefore) {
            // A launch on the same day number leaves the record as it was and queues no write at
            // all.
            EXPECT_EQ(StoredRecord(), before);
            EXPECT_TRUE(log.lines.empty()) << log.All();
            EXPECT_FALSE(prefs->HasPendingChanges());
        } else {
            EXPECT_EQ(Stored()["loginDays"], l.loginDays);
            EXPECT_TRUE(log.Contains("登录天数+1:" + std::to_string(l.loginDays))) << log.All();
        }
    }
}

TEST_F(GameUserTest, StarListIsPaddedToMaxLevel) {
    // Has 120 entries, more than the maximum level, to show that a longer list is not cut. The
    // last row points into this string, so it must outlive the table.
    const std::string longList = "[" + Zeros(119) + ",3]";
    const struct {
        const char* stars;
        size_t size;
        std::vector<int> head;
    } cases[] = {
        {"[1,2,3]", 99, {1, 2, 3, 0}},
        {"[]", 99, {0}},
        {"null", 99, {0}},
        {nullptr, 99, {0}}, // member missing
        {longList.c_str(), 120, {0}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.stars ? c.stars : "missing");
        Relaunch();
        // Marks today as counted, so the launch does not add a login day.
        prefs->SetInt(GameUser::LastLoginDayKey, 17);
        std::string record = R"({"level":4)";
        if (c.stars)
            record += std::string(R"(,"levelStars":)") + c.stars;
        prefs->SetString(Game::LocalUserDataKey, record + "}");
        Launch();
        ASSERT_TRUE(User().levelStars());
        const auto& stars = *User().levelStars();
        EXPECT_EQ(stars.size(), c.size);
        for (size_t i = 0; i < c.head.size(); ++i)
            EXPECT_EQ(stars[i], c.head[i]) << i;
        EXPECT_EQ(User().level(), 4);
    }
}

TEST_F(GameUserTest, CoinsAreCappedAndFloored) {
    enum Op { Update, Add, Reduce };
    const struct {
        int32_t start;
        Op op;
        int32_t num;
        int32_t stored;
        // Listeners get the amount before the cap: an update to 150000 stores 99999 but raises
        // 150000.
        int32_t raised;
    } cases[] = {
        {0, Update, 150000, 99999, 150000},
        {0, Update, 99999, 99999, 99999},
        {0, Update, 99998, 99998, 99998},
        {0, Update, -7, -7, -7},
        {3, Add, -5, 0, 0},
        {3, Add, 4, 7, 7},
        {99998, Add, 5, 99999, 99999 + 4},
        {10, Add, INT32_MAX, 99999, INT32_MAX},
        {3, Reduce, 10, 0, 0},
        {10, Reduce, 4, 6, 6},
        {5, Reduce, INT32_MIN, 99999, INT32_MAX},
    };
    Launch();
    std::vector<int32_t> raised;
    // The callback refers to the local list; the fixture's TearDown clears the event afterwards.
    GameUser::onUpdateCoin.Add([&](int32_t v) { raised.push_back(v); });
    for (auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + " op " + std::to_string(c.op) + " " + std::to_string(c.num));
        User().UpdateCoin(c.start, false);
        // Drops whatever setting the start amount raised, so the list holds only the tested
        // operation.
        raised.clear();
        switch (c.op) {
        case Update:
            User().UpdateCoin(c.num, true);
            break;
        case Add:
            User().AddCoin(c.num);
            break;
        case Reduce:
            User().ReduceCoin(c.num);
            break;
        }
        EXPECT_EQ(User().coin(), c.stored);
        EXPECT_EQ(Stored()["coin"], c.stored);
        EXPECT_EQ(raised, std::vector<int32_t>{c.raised});
    }
}

TEST_F(GameUserTest, DiamondsAreFlooredButNotCapped) {
    Launch();
    std::vector<int32_t> raised;
    int sub = GameUser::onUpdateDiamond.Add([&](int32_t v) { raised.push_back(v); });
    // The amount goes 150000, 0, 8, 0, INT32_MAX: no cap at 99999, a floor at 0 both ways, and 0 +
    // INT32_MAX just fits.
    User().UpdateDiamond(150000, false);
    User().AddDiamond(-200000);
    User().AddDiamond(8);
    User().ReduceDiamond(10);
    User().AddDiamond(INT32_MAX);
    EXPECT_EQ(raised, (std::vector<int32_t>{150000, 0, 8, 0, INT32_MAX}));
    EXPECT_EQ(Stored()["diamond"], INT32_MAX);
    GameUser::onUpdateDiamond.Remove(sub);
    // Still changes the amount, but the removed callback no longer hears it, so the list stays at
    // five.
    User().UpdateDiamond(1, false);
    EXPECT_EQ(raised.size(), 5u);
}

TEST_F(GameUserTest, BestStarsAreSavedWhenTheyRiseAndNeverLowered) {
    Launch();
    LogCapture log;
    User().UpdateLevelStar(3, 3);
    // Level 3 sits at index 2, as the list starts with level 1.
    EXPECT_EQ(Stored()["levelStars"][2], 3) << "saved when recorded";
    User().UpdateLevelStar(3, 2);
    User().UpdateLevelStar(3, 0);
    // Level 0 has no entry and is passed over without a log line, unlike level 100 further down.
    User().UpdateLevelStar(0, 3);
    EXPECT_TRUE(log.lines.empty()) << log.All();
    EXPECT_EQ(User().GetStar(3), 3);
    EXPECT_EQ(Stored()["levelStars"][2], 3);

    // Asking for a level outside 1..99 gives 0 stars and one line with the list's size and the
    // level.
    const struct {
        int level;
        const char* line;
    } outside[] = {{100, "[MSG:m_LevelStars.Count：99   level：100]\t"},
                   {0, "[MSG:m_LevelStars.Count：99   level：0]\t"},
                   {-4, "[MSG:m_LevelStars.Count：99   level：-4]\t"}};
    for (auto& o : outside) {
        log.lines.clear();
        EXPECT_EQ(User().GetStar(o.level), 0);
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_EQ(log.lines[0].text, o.line);
    }
    log.lines.clear();
    User().UpdateLevelStar(100, 3);
    EXPECT_EQ(log.lines.size(), 1u);
    // The refused update for level 100 has not spilled into the last entry.
    EXPECT_EQ(User().GetStar(99), 0);
}

TEST_F(GameUserTest, StoredRecordIsReadLeniently) {
    // Mistyped members read as 0, too large numbers stop at the limit of their type, and fractions
    // are cut towards zero, so -3.5 gives -3. A huge level is then also clamped to 99. The id
    // -9007199254740993 has no exact double, so it survives only if read as an integer.
    const struct {
        const char* what;
        const char* record;
        int64_t id;
        int32_t coin, diamond, level, loginDays;
    } cases[] = {
        {"any order, unknown members", R"({"levelStars":[],"extra":{"a":1},"coin":12,"id":7,"level":3})", 7,
         12, 0, 3, 1},
        {"missing members", "{}", 0, 0, 0, 0, 1},
        {"mistyped members", R"({"coin":"12","level":true,"diamond":[1],"id":null})", 0, 0, 0, 0, 1},
        {"beyond 32 bits",
         R"({"coin":4294967296,"diamond":-4294967296,"level":99999999999,"loginDays":2147483647})", 0,
         INT32_MAX, INT32_MIN, 99, INT32_MAX},
        {"beyond 64 bits", R"({"id":18446744073709551615,"coin":1e30})", INT64_MAX, INT32_MAX, 0, 0, 1},
        {"64-bit id", R"({"id":-9007199254740993})", -9007199254740993LL, 0, 0, 0, 1},
        {"fractions", R"({"coin":12.9,"diamond":-3.5})", 0, 12, -3, 0, 1},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        Relaunch();
        // Also removes the day mark, so each launch counts a day: a missing count becomes 1, while
        // 2147483647 stays where it is instead of overflowing.
        prefs->DeleteAll();
        prefs->SetString(Game::LocalUserDataKey, c.record);
        LogCapture log;
        Launch();
        EXPECT_EQ(User().id(), c.id);
        EXPECT_EQ(User().coin(), c.coin);
        EXPECT_EQ(User().diamond(), c.diamond);
        EXPECT_EQ(User().level(), c.level);
        EXPECT_EQ(User().loginDays(), c.loginDays);
        EXPECT_EQ(log.Count(LogLevel::Error), 1) << log.All(); // the new-day line only
    }
}

TEST_F(GameUserTest, AStoredLevelOutsideTheLevelsIsClampedAndStoredSo) {
    // A stored 100 is clamped to 99 at launch, so the next level wraps to 1; a stored -1 becomes 0
    // and moves on to 1.
    const struct {
        int64_t stored;
        int32_t level;
        int32_t next; // after NextLevel
    } cases[] = {
        {-2147483645, 0, 1}, {-1, 0, 1},   {0, 0, 1},           {42, 42, 43},
        {99, 99, 1},         {100, 99, 1}, {2147483647, 99, 1},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.stored);
        // Counting a new day saves the record anyway. Without one, the clamp itself has to cause
        // the save, so both ways are run.
        for (bool newDay : {true, false}) {
            Relaunch();
            prefs->DeleteAll();
            prefs->SetString(Game::LocalUserDataKey,
                             R"({"coin":40,"level":)" + std::to_string(c.stored) + "}");
            if (!newDay)
                prefs->SetInt(GameUser::LastLoginDayKey, DeviceFacts::Current().LocalNow().day);
            HoppingGame* game = Launch();
            EXPECT_EQ(User().level(), c.level);
            EXPECT_EQ(Stored()["level"], c.level);
            EXPECT_EQ(Stored()["coin"], 40);
            game->NextLevel();
            EXPECT_EQ(Stored()["level"], c.next);
        }
    }
}

TEST_F(GameUserTest, RecordIsWrittenInFieldOrderWithNullLists) {
    // Keeps the launch from counting a day, so loginDays stays 3.
    prefs->SetInt(GameUser::LastLoginDayKey, 17);
    prefs->SetString(
        Game::LocalUserDataKey,
        R"({"levelStars":[1,2],"acquiredMissionReward":[4,5],"loginDays":3,"id":5000000000,"coin":9})");
    Launch();
    // Any saved change rewrites the whole record, which gives the text to compare.
    User().UpdateLevel(2);
    // Fields come out in a fixed order whatever order they were read in. Lists absent from the
    // input are written as null, not as the empty lists of a new profile, and the two stars are
    // followed by 97 zeros.
    EXPECT_EQ(StoredRecord(),
              R"({"id":5000000000,"coin":9,"diamond":0,"level":2,"blueprints":null,"loginDays":3,)"
              R"("acquiredDailyRewared":null,"acquiredMissionReward":[4,5],"levelStars":[1,2,)" +
                  Zeros(97) + "]}");
}

TEST_F(GameUserTest, UnreadableRecordIsKeptAndANewProfileStarts) {
    // Valid JSON that is not an object counts as damaged too, and so does an empty text under an
    // existing key.
    const char* damaged[] = {"{\"coin\":5", "not json at all", "", "[1,2]", "null", "\"text\"", "42"};
    for (const char* text : damaged) {
        SCOPED_TRACE(text);
        Relaunch();
        // The previous row's backup must go as well, or this one would be stored under the next
        // backup name.
        prefs->DeleteAll();
        prefs->SetString(Game::LocalUserDataKey, text);
        LogCapture log;
        Launch();
        EXPECT_EQ(prefs->GetString(HoppingGame::LocalUserDataBackupKey), text);
        EXPECT_EQ(StoredRecord(), kFirstLaunchRecord);
        EXPECT_EQ(log.Count(LogLevel::Error), 2) << log.All(); // the damaged record, then the new day
        EXPECT_TRUE(log.lines.at(0).text.find(HoppingGame::LocalUserDataBackupKey) != std::string::npos);
    }
}

TEST_F(GameUserTest, ARecordStoredAsANumberIsKeptInTheBackup) {
    // The key holds an integer here, not text; the backup keeps its decimal form.
    prefs->SetInt(Game::LocalUserDataKey, 31337);
    LogCapture log;
    Launch();
    EXPECT_EQ(prefs->GetString(HoppingGame::LocalUserDataBackupKey), "31337");
    EXPECT_EQ(StoredRecord(), kFirstLaunchRecord);
}

TEST_F(GameUserTest, EarlierBackupsOfDamagedRecordsAreKept) {
    prefs->SetString(Game::LocalUserDataKey, "first damage");
    Launch();
    Relaunch();
    // Overwrites the fresh profile that the first launch stored in place of the damaged one.
    prefs->SetString(Game::LocalUserDataKey, "second damage");
    Launch();
    EXPECT_EQ(prefs->GetString("LocalUserData_Backup"), "first damage");
    // When the plain name is taken, the next backup gets a 2 at the end and the first is left
    // alone.
    EXPECT_EQ(prefs->GetString("LocalUserData_Backup2"), "second damage");
}

TEST(HoppingGameDataTest, KeepsOnlyTheGamesOwnProfileKind) {
    HoppingGameData data;
    ASSERT_NE(data.user(), nullptr);
    EXPECT_EQ(data.user()->level(), 0);
    // The star list appears only once a profile is loaded or created by a launch; a bare user has
    // none.
    EXPECT_FALSE(data.user()->levelStars());
    data.user(std::make_unique<GameUser>());
    // A user of the base kind is not kept, and the earlier one is gone as well, so callers can get
    // null.
    EXPECT_EQ(data.user(), nullptr);
    auto own = std::make_unique<HoppingGameUser>();
    // Taken before the move, which leaves own empty.
    HoppingGameUser* raw = own.get();
    data.user(std::move(own));
    EXPECT_EQ(data.user(), raw);
}
