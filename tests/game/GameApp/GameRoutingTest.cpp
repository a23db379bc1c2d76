/*
 * Drives level selection from the game down to the point where a battle opens: a requested level
 * is clamped, mapped onto a map number by the loop, and handed over with its loaded map file. The
 * fixture puts a recording handler where the battle screen would be, so tests read the outcome
 * from what it was given. The game must exist before its user is asked for. Other tests here check
 * the map loader, the path builders and the configuration on their own.
 */
#include "GameCommon/SceneCommon/Battle/BattleCore/Battle3DScene.h"

#include "GameScene/Game/HoppingGame.h"
#include "engine/platform/HeadlessRunner.h"
#include "game/AppCoreFixture.h"
#include <nlohmann/json.hpp>

using engine::LogCapture;
using engine::LogLevel;

namespace {
struct GameRoutingTest : AppCoreFixture {
    std::vector<BattleData> opened;
    std::vector<bool> defaultAnims;
    void SetUp() override {
        AppCoreFixture::SetUp();
        // The handler captures this fixture, so it must not outlive the test; the base TearDown
        // replaces it with an empty one.
        Game::SetEnterBattleHandler(
            [this](const BattleData& data, bool useDefault) -> BattleSceneDisplayController* {
                // The argument is a reference for the length of the call, so a copy is kept for
                // the checks that follow.
                opened.push_back(data);
                defaultAnims.push_back(useDefault);
                return nullptr;
            });
    }
    // The game lives in the fixture's scene and ends with it.
    HoppingGame* Launch() { return HoppingGame::CreateInScene(*scene); }
    // Dereferences the instance and its user unchecked, so a game has to be in the scene first.
    GameUser& User() { return *Game::Instance()->user(); }
};
} // namespace

TEST_F(GameRoutingTest, LevelNumbersAreClampedAndMappedOntoMapFiles) {
    // The level is clamped to 0..99 first, then mapped: 150 becomes 99, and (99 - 1) % 10 + 1
    // gives map 9. Level 0 stays on map 0, outside the loop.
    const struct {
        int requested;
        int level;
        int mapFile;
    } cases[] = {{0, 0, 0},   {1, 1, 1},    {10, 10, 10}, {11, 11, 1},  {20, 20, 10},
                 {37, 37, 7}, {40, 40, 10}, {99, 99, 9},  {150, 99, 9}, {-3, 0, 0}};
    HoppingGame* game = Launch();
    for (auto& c : cases) {
        SCOPED_TRACE(c.requested);
        // One game serves all rows, so the previous row's battle must go before the count below.
        opened.clear();
        LogCapture log;
        // The flag follows the parity of the request, so both values are seen to reach the
        // handler.
        game->LoadGame(c.requested, c.requested % 2 == 0);
        ASSERT_EQ(opened.size(), 1u);
        const BattleData& data = opened[0];
        EXPECT_EQ(data.level, c.level);
        ASSERT_TRUE(data.mapData);
        EXPECT_EQ(data.mapData->mapId, c.mapFile); // each packaged map file names its own map
        // Compares addresses: the battle shares the game's configuration object.
        EXPECT_EQ(data.dataConfig.Get(), game->dataConfig());
        ASSERT_EQ(data.players.size(), 1u);
        EXPECT_EQ(data.players[0].playerId, User().id());
        EXPECT_FALSE(data.players[0].name);
        EXPECT_EQ(data.players[0].roleId, 0);
        EXPECT_EQ(defaultAnims.back(), c.requested % 2 == 0);
        ASSERT_EQ(log.lines.size(), 1u) << log.All();
        // The line says mapId but carries the clamped level: request 37 logs 37 although its map
        // file is 7.
        EXPECT_EQ(log.lines[0].text, "[MSG:mapId:" + std::to_string(c.level) + "]\t");
    }
}

TEST_F(GameRoutingTest, MapNumbersCycleThroughTheLoop) {
    // A positive multiple of the loop gives the loop number itself, as 6 with loop 3 gives 3. Zero
    // and negative numbers keep the plain C++ remainder, so -3 stays -3 and -10 gives 0.
    const struct {
        int mapId, loop, expected;
    } cases[] = {{0, 10, 0},   {1, 10, 1},   {10, 10, 10}, {11, 10, 1}, {20, 10, 10}, {21, 10, 1},
                 {-3, 10, -3}, {-10, 10, 0}, {7, 3, 1},    {6, 3, 3},   {5, 1, 1},    {0, 1, 0}};
    for (auto& c : cases)
        EXPECT_EQ(Game::MapId2LoopMapId(c.mapId, c.loop), c.expected) << c.mapId << " " << c.loop;
}

TEST_F(GameRoutingTest, NonPositiveLoopIsReportedInsteadOfDividingByZero) {
    LogCapture log;
    // With no usable loop, a positive map number falls back to 1 and zero or a negative one to 0;
    // each call logs one error.
    EXPECT_EQ(Game::MapId2LoopMapId(5, 0), 1);
    EXPECT_EQ(Game::MapId2LoopMapId(0, 0), 0);
    EXPECT_EQ(Game::MapId2LoopMapId(-2, -4), 0);
    EXPECT_EQ(log.Count(LogLevel::Error), 3);
    EXPECT_TRUE(log.Contains("loopMaxLevel must be greater than 0: 0"));
}

TEST_F(GameRoutingTest, CurrentLevelAboveMaxPlaysMaxAndIsStoredSo) {
    // The profile is read during launch, so the record has to be stored before it.
    prefs->SetString(Game::LocalUserDataKey, R"({"level":150})");
    HoppingGame* game = Launch();
    game->LoadCurLevelGame();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].level, 99);
    EXPECT_EQ(opened[0].mapData->mapId, 9);
    // Called without an argument, LoadCurLevelGame passes true to the handler.
    EXPECT_TRUE(defaultAnims[0]);
    EXPECT_EQ(User().level(), 99);
    EXPECT_EQ(nlohmann::json::parse(StoredRecord())["level"], 99);
}

TEST_F(GameRoutingTest, NewProfileStartsLevelZeroOnMapZero) {
    Launch()->LoadCurLevelGame(false);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].level, 0);
    EXPECT_EQ(opened[0].mapData->mapId, 0);
    EXPECT_FALSE(defaultAnims[0]);
}

TEST_F(GameRoutingTest, NextLevelAdvancesAndWrapsToLevelOne) {
    // Above the maximum wraps to 1 just as the maximum does, while a negative level simply steps
    // up by one.
    const struct { int from, to; } cases[] = {{0, 1}, {5, 6}, {98, 99}, {99, 1}, {150, 1}, {-4, -3}};
    HoppingGame* game = Launch();
    for (auto& c : cases) {
        SCOPED_TRACE(c.from);
        // UpdateLevel keeps the number as given, even 150 or -4; the log check below relies on
        // that.
        User().UpdateLevel(c.from);
        LogCapture log;
        game->NextLevel();
        EXPECT_EQ(User().level(), c.to);
        EXPECT_EQ(nlohmann::json::parse(StoredRecord())["level"], c.to);
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_EQ(log.lines[0].level, LogLevel::Info);
        EXPECT_NE(log.lines[0].text.find(":nextLv:" + std::to_string(c.to) +
                                         "  user.level:" + std::to_string(c.from)),
                  std::string::npos)
            << log.lines[0].text;
        // NextLevel only moves and stores the level; opening the battle takes a separate load
        // call.
        EXPECT_TRUE(opened.empty());
    }
}

TEST_F(GameRoutingTest, SceneConfigurationReplacesTheDefaults) {
    engine::SceneObject* o = scene->CreateObject("Game");
    // The object stays inactive until its configuration holds the new limits, so the game starts
    // with them.
    o->SetActive(false);
    auto* config = o->Add<HoppingDataConfig>();
    config->maxLevel(20);
    config->loopMaxLevel(4);
    o->Add<HoppingGame>();
    o->SetActive(true);
    EXPECT_EQ(Game::maxLevel(), 20);
    // Level 30 is clamped to 20, and (20 - 1) % 4 + 1 gives map 4; level 7 gives 6 % 4 + 1, map 3.
    Game::Instance()->LoadGame(30, true);
    Game::Instance()->LoadGame(7, true);
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0].level, 20);
    EXPECT_EQ(opened[0].mapData->mapId, 4);
    EXPECT_EQ(opened[1].mapData->mapId, 3);
    // The star list is padded to the configured maximum when the profile loads, hence 20 entries
    // and not 99.
    EXPECT_EQ(User().levelStars()->size(), 20u);
}

TEST_F(GameRoutingTest, GameWithoutConfigurationUsesTheDefaults) {
    // The checks follow without running a frame, so the game must be ready as soon as Add returns.
    scene->CreateObject("Game")->Add<HoppingGame>();
    ASSERT_NE(Game::Instance(), nullptr);
    ASSERT_NE(Game::Instance()->dataConfig(), nullptr);
    EXPECT_EQ(Game::maxLevel(), 99);
    EXPECT_EQ(Game::Instance()->dataConfig()->loopMaxLevel(), 10);
}

TEST_F(GameRoutingTest, SecondGameIsReportedAndTheFirstStaysTheInstance) {
    HoppingGame* first = Launch();
    LogCapture log;
    HoppingGame* second = Launch();
    EXPECT_EQ(Game::Instance(), first);
    EXPECT_TRUE(log.Contains("[MSG:GameInstance Not null]\t"));
    EXPECT_NE(second->gameSetting(), nullptr);
    EXPECT_NE(second->user(), nullptr);
    // Destroying the first game clears the instance; the second is not promoted in its place.
    scene->DestroyNow(first->Owner());
    EXPECT_EQ(Game::Instance(), nullptr);
}

TEST_F(GameRoutingTest, CreationTurnsScreenSleepOff) {
    Launch();
    EXPECT_EQ(device.SleepTimeout(), DeviceFacts::kNeverSleep);
}

TEST_F(GameRoutingTest, WithoutABattleScreenTheRecordIsReported) {
    Game::SetEnterBattleHandler({});
    HoppingGame* game = Launch();
    // Capturing starts after the launch, which logs a new-day line of its own at error level.
    LogCapture log;
    EXPECT_EQ(game->LoadGame(3, true), nullptr);
    // One error is the mapId line that each load writes, the other the missing screen.
    EXPECT_EQ(log.Count(LogLevel::Error), 2) << log.All();
    EXPECT_TRUE(log.Contains("no battle screen to open level 3"));
}

TEST_F(GameRoutingTest, BattleControllerNeedsItsClass) {
    // The using-declaration makes the member accessible through Probe, but its pointer keeps the
    // type of the declaring class. It can therefore be called on a plain HoppingGame, and no Probe
    // is ever created.
    struct Probe : HoppingGame {
        using HoppingGame::NewBattleController;
    };
    HoppingGame* game = Launch();
    LogCapture log;
    engine::Component* controller = (game->*(&Probe::NewBattleController))();
    // Either outcome is accepted, depending on whether the controller class is registered in this
    // program.
    if (engine::TypeRegistry::Find("HoppingBattleController")) {
        ASSERT_NE(controller, nullptr);
        EXPECT_EQ(controller->Owner()->Name(), "BattleController");
    } else {
        EXPECT_EQ(controller, nullptr);
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
        // A failed creation leaves no empty object behind in the scene.
        EXPECT_EQ(scene->FindObject("BattleController"), nullptr);
    }
}

TEST(MapFilesTest, PathsFollowTheMapNumber) {
    EXPECT_EQ(Battle3DScene::testMapEditDataSavePath(7),
              "Assets/Resources/B_Battle/Battle/Maps/Data/Map7.bytes");
    // The number is written without padding.
    EXPECT_EQ(Battle3DScene::testMapEditDataSavePath(10),
              "Assets/Resources/B_Battle/Battle/Maps/Data/Map10.bytes");
    EXPECT_EQ(Battle3DScene::GetMapTemplatePath(3), "B_Battle/Battle/Maps/场景3.prefab");
}

TEST_F(GameRoutingTest, EveryMapTheRoutingCanReachIsPackaged) {
    LogCapture log;
    // Starts at 0 because level 0 uses map 0, and includes the upper end because the loop's last
    // map is the loop number itself.
    for (int n = 0; n <= DataConfig::kDefaultLoopMaxLevel; ++n) {
        auto data = Battle3DScene::LoadLocalData(n);
        ASSERT_TRUE(data) << n;
        EXPECT_EQ(data->mapId, n);
    }
    EXPECT_TRUE(log.lines.empty()) << log.All();
}

TEST_F(GameRoutingTest, BadMapFilesGiveNullAndOneErrorLine) {
    const std::string dir = "B_Battle/Battle/Maps/Data/";
    // Map9 is left out on purpose for the not-found row. Map1 names map 4, which shows that the
    // number comes from the content and not from the file name.
    UseResources({
        {dir + "Map1.bytes", R"({"mapId":4,"mode":2,"targetScore":300,"limitTime":45,"extra":[1]})"},
        {dir + "Map2.bytes", R"({"targetScore":3.0})"},
        {dir + "Map3.bytes", "{\"mapId\":"},
        {dir + "Map4.bytes", R"({"mapId":"4"})"},
        {dir + "Map5.bytes", "[4]"},
        {dir + "Map6.bytes", R"({"mode":4294967296})"},
        {dir + "Map7.bytes", R"({"mode":1.5})"},
        {dir + "Map8.bytes", R"({"mode":null})"},
    });
    // A missing member reads as 0, but an explicit null is an error. A whole number written as 3.0
    // is accepted, while 1.5 and 4294967296, which is 2 to the power 32, are refused.
    const struct {
        int map;
        bool ok;
        int mapId, mode, targetScore, limitTime;
        const char* error;
    } cases[] = {
        {1, true, 4, 2, 300, 45, nullptr},
        {2, true, 0, 0, 3, 0, nullptr},
        {3, false, 0, 0, 0, 0, "parse error"},
        {4, false, 0, 0, 0, 0, "\"mapId\" is not a 32-bit integer"},
        {5, false, 0, 0, 0, 0, "expected a JSON object"},
        {6, false, 0, 0, 0, 0, "\"mode\" is not a 32-bit integer"},
        {7, false, 0, 0, 0, 0, "\"mode\" is not a 32-bit integer"},
        {8, false, 0, 0, 0, 0, "\"mode\" is not a 32-bit integer"},
        {9, false, 0, 0, 0, 0, "map file not found: B_Battle/Battle/Maps/Data/Map9"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.map);
        LogCapture log;
        auto data = Battle3DScene::LoadLocalData(c.map);
        if (!c.ok) {
            EXPECT_FALSE(data);
            ASSERT_EQ(log.lines.size(), 1u) << log.All();
            EXPECT_EQ(log.lines[0].level, LogLevel::Error);
            EXPECT_NE(log.lines[0].text.find(c.error), std::string::npos) << log.lines[0].text;
            continue;
        }
        ASSERT_TRUE(data);
        EXPECT_TRUE(log.lines.empty()) << log.All();
        EXPECT_EQ(data->mapId, c.mapId);
        EXPECT_EQ(data->mode, c.mode);
        EXPECT_EQ(data->targetScore, c.targetScore);
        EXPECT_EQ(data->limitTime, c.limitTime);
    }
}

TEST_F(GameRoutingTest, MissingMapFileStillOpensTheBattleWithoutMapData) {
    // An empty list still creates the folder and switches the store to it, so no map can be found.
    UseResources({});
    HoppingGame* game = Launch();
    LogCapture log;
    game->LoadGame(5, true);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].level, 5);
    // A battle handler has to cope with null map data.
    EXPECT_FALSE(opened[0].mapData);
    EXPECT_EQ(log.Count(LogLevel::Error), 2) << log.All();
}

TEST(HoppingDataConfigTest, SettersKeepTheirValues) {
    engine::AssembledScene scene;
    auto* config = scene.CreateObject("config")->Add<HoppingDataConfig>();
    EXPECT_EQ(config->maxLevel(), 99);
    EXPECT_EQ(config->loopMaxLevel(), 10);
    EXPECT_FLOAT_EQ(config->genInterval(), 3.0f);
    config->maxLevel(50);
    config->loopMaxLevel(5);
    EXPECT_EQ(config->maxLevel(), 50);
    EXPECT_EQ(config->loopMaxLevel(), 5);
    // Guards the next check: had the literal rounded to 3.0f, keeping the old value would prove
    // nothing.
    ASSERT_NE(3.0000002f, 3.0f);
    config->genInterval(3.0000002f); // equal at six decimal places: kept as it was
    EXPECT_EQ(config->genInterval(), 3.0f);
    config->genInterval(3.25f);
    EXPECT_EQ(config->genInterval(), 3.25f);
}
