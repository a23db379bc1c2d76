// The battle screens through the real pointer path: play started from the HUD by a hold (or a tap on the
// first-play level), segment icons, the result screen's records and buttons, the level list's choice, the
// settings' confirm and back, the teardown of a level, and bad map data.
#include "GameCommon/Common/Audio/Audio.h"
#include "GameCommon/Common/Audio/AudioManager.h"
#include "GameCommon/Common/DisplayController/DisplayControllerNav.h"
#include "GameCommon/Common/Resource/GameResourceManager.h"
#include "GameCommon/Common/View/UI/NoticePanel.h"
#include "GameCommon/Common/View/UI/SceneLoadingAnim.h"
#include "GameCommon/Common/View/UI/SliderAnim.h"
#include "GameCommon/Common/View/UI/ToggleSwitch.h"
#include "GameCommon/Common/View/UI/UITheme.h"
#include "GameCommon/SceneCommon/Battle/BattleSceneUI/NumInfo.h"
#include "GameCommon/SceneCommon/Battle/BattleSceneUI/SettingUI.h"
#include "GameCommon/SceneCommon/Battle/MapList/MapListItem.h"
#include "GameCommon/SceneCommon/Battle/MapList/MapListPanel.h"
#include "GameCommon/SceneCommon/Result/ResultSceneUI.h"
#include "GameCommon/SceneCommon/Result/ResultUIDisplayController.h"
#include "GameCommon/SceneCommon/Result/Star.h"
#include "GameScene/Battle/Core/BallEntity.h"
#include "GameScene/Battle/Core/BlockEntity.h"
#include "GameScene/Battle/Core/Editor/LevelRunner.h"
#include "GameScene/Battle/Core/ImpactFeedback.h"
#include "GameScene/Battle/Core/MoveDownControl.h"
#include "GameScene/Battle/Core/PlayerControl.h"
#include "GameScene/Battle/UI/NewPeopelControl.h"
#include "GameScene/Battle/UI/NewnorControl.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Haptics.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiEventSystem.h"
#include "tests/game/GameScene/Screens/BattleScreensFixture.h"

namespace screens_test {

namespace {
bool Shown(engine::SceneObject* o) {
    return o && o->ActiveSelf();
}
} // namespace

TEST_F(BattleScreensTest, AHoldOfOneSecondOnTheHudStartsPlayAndTheFirstSwingAShortOneResetsTheRing) {
    Launch(1);
    EXPECT_EQ(Hud()->levelText->GetText(), "Level1");
    Down(Centre());
    Seconds(0.5);
    EXPECT_GT(Hud()->circle->FillAmount(), 0.4f);
    Up(Centre());
    Frames(2);
    EXPECT_FALSE(Controller()->GameStarted());
    EXPECT_EQ(Hud()->circle->FillAmount(), 0.f);

    Down(Centre());
    Seconds(0.9);
    EXPECT_FALSE(Controller()->GameStarted());
    Seconds(0.25);
    EXPECT_TRUE(Controller()->GameStarted());
    EXPECT_TRUE(Controller()->isPointerDown()) << "the hold that starts play presses the swing";
    EXPECT_TRUE(Shown(Hud()->Timu->Parent())) << "the battle group replaces the home group";
    // The HUD's tuning: one throw per segment, the normal swing and the throw as the game plays them.
    EXPECT_FALSE(Controller()->IsCan);
}

TEST_F(BattleScreensTest, TheFirstPlayLevelStartsOnTheFirstHoldStep) {
    Launch(0);
    EXPECT_EQ(Hud()->TouchStart->GetText(), "Tap To Start");
    Down(Centre());
    Frames(2);
    EXPECT_TRUE(Controller()->GameStarted());
}

TEST_F(BattleScreensTest, EachReachedSegmentShowsOneIconThatALaterCodeReplaces) {
    Launch(1);
    const struct {
        std::vector<int> codes;
        int shown; // child of tu2 that is shown
    } cases[] = {{{22, 12}, 1}, {{22, 2}, 3}, {{22}, 2}, {{2}, 0}, {{22, 2, 12}, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        Controller()->CollisonNumber = c.codes;
        Frames(1);
        engine::SceneObject* tu = Hud()->tu2.Get();
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(tu->GetTransform().Child(i)->Owner().ActiveSelf(), i == c.shown) << i;
        // Back to not reached for the next case.
        for (int i = 0; i < 4; ++i)
            tu->GetTransform().Child(i)->Owner().SetActive(i == 0);
    }
    // A later code replaces the icon: reached (2), then the block was hit (1), one icon at a time.
    Controller()->CollisonNumber = {22};
    Frames(1);
    Controller()->CollisonNumber.push_back(12);
    Frames(1);
    engine::SceneObject* tu = Hud()->tu2.Get();
    EXPECT_FALSE(tu->GetTransform().Child(2)->Owner().ActiveSelf());
    EXPECT_TRUE(tu->GetTransform().Child(1)->Owner().ActiveSelf());
}

TEST_F(BattleScreensTest, AWinOnAStoredCountNearTheLimitHoldsTheCoinsAtTheCap) {
    prefs->SetString(Game::LocalUserDataKey, R"({"coin":2147483640,"level":1})");
    Launch(1);
    Display()->GotoResultScene(BattleResult{1, 30, true, 2});
    Frames(1);
    EXPECT_EQ(User()->coin(), GameUser::kMaxCoin);
    EXPECT_EQ(StoredProfile()["coin"], GameUser::kMaxCoin);
}

TEST_F(BattleScreensTest, AWinAddsTheCoinsSavesTheStarsAndNextPlaysTheFollowingLevelOnce) {
    Launch(1);
    const int coins = User()->coin();
    Display()->GotoResultScene(BattleResult{1, 20, true, 2});
    Frames(1);
    EXPECT_EQ(User()->coin(), coins + 20);
    EXPECT_EQ(StoredProfile()["levelStars"][0], 2) << "the stars are in the store by the end of the frame";
    EXPECT_EQ(StoredProfile()["coin"], coins + 20);
    ASSERT_TRUE(PlayUntil([&] { return Scene().Find<ResultSceneUI>() != nullptr; }, 1));
    ResultSceneUI* panel = Scene().Find<ResultSceneUI>();
    EXPECT_TRUE(Shown(panel->winGo.Get()));
    EXPECT_FALSE(Shown(panel->loseGo.Get()));
    ASSERT_EQ(panel->stars().size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(panel->stars()[i]->shown(), i < 2) << i;
    EXPECT_EQ(panel->addScoreText->GetText(), "0") << "the coins earned count up from 0";
    EXPECT_TRUE(Shown(panel->nextBtn.Get())) << "after a win the player can always go on";
    EXPECT_FALSE(Shown(panel->adMultiBtn.Get()));
    EXPECT_TRUE(Hud() != nullptr) << "the HUD stays loaded beneath the result screen";

    Seconds(2);
    EXPECT_EQ(panel->addScoreText->GetText(), "20");
    // Next pressed twice in a row loads the next level once.
    engine::Vec2 p;
    ASSERT_TRUE(LevelBot::ScreenPointOf(*panel->nextBtn.Get(), p));
    for (int i = 0; i < 2; ++i) {
        Down(p);
        Frames(1);
        Up(p);
        Frames(1);
    }
    ASSERT_TRUE(PlayUntil([&] { return Controller() && Controller()->mapId == 2 && Hud(); }, 2));
    Seconds(1);
    EXPECT_EQ(User()->level(), 2);
    EXPECT_EQ(Controller()->mapId, 2);
    EXPECT_EQ(Scene().Find<ResultSceneUI>(), nullptr);
}

TEST_F(BattleScreensTest, ALossEarnsNoStarsKeepsTheBestAndAgainReplaysTheLevel) {
    Launch(1);
    Display()->GotoResultScene(BattleResult{1, 30, true, 3});
    Seconds(0.5);
    const int coins = User()->coin();
    Display()->GotoResultScene(BattleResult{1, 1, false, 0});
    ASSERT_TRUE(PlayUntil([&] { return Scene().Find<ResultSceneUI>() != nullptr; }, 1));
    Frames(2);
    EXPECT_EQ(User()->coin(), coins) << "a loss adds no coins";
    EXPECT_EQ(User()->GetStar(1), 3) << "a best is never lowered";
    EXPECT_EQ(StoredProfile()["levelStars"][0], 3);
    ResultSceneUI* panel = Scene().Find<ResultSceneUI>();
    EXPECT_TRUE(Shown(panel->loseGo.Get()));
    EXPECT_FALSE(Shown(panel->winGo.Get()));
    EXPECT_EQ(panel->levelText->GetText(), "level1");
    Seconds(0.6);
    Tap(Named(panel->Owner(), "RetryBtn"));
    ASSERT_TRUE(PlayUntil([&] { return Scene().Find<ResultSceneUI>() == nullptr && Hud(); }, 2));
    EXPECT_EQ(User()->level(), 1);
    EXPECT_EQ(Controller()->mapId, 1);
}

TEST_F(BattleScreensTest, NothingOfALevelSurvivesIntoTheNext) {
    options.bot = true;
    seed = 2;
    // Level 2 built first, for the count of its physics objects (each map has its own course).
    Launch(2);
    const size_t roots = Scene().Roots().size();
    const size_t bodies = engine::PhysicsWorld::Of(Scene()).ObjectCount();
    HoppingBattleController* before = Controller();
    User()->UpdateLevel(1);
    Game::Instance()->LoadGame(1, true);
    ASSERT_TRUE(WaitForLevel(1, before));
    // Play the level to its end (debris, win effect and all), then keep a reference to everything built.
    ASSERT_TRUE(PlayUntil([&] { return Scene().Find<ResultSceneUI>() != nullptr; }, 40));
    std::vector<engine::Ref<engine::SceneObject>> built;
    Display()->Owner()->ForEachInTree([&](engine::SceneObject& o) { built.emplace_back(&o); });
    built.erase(built.begin()); // the display itself stays for reuse
    const size_t builtCount = built.size();
    ASSERT_GT(builtCount, 100u);
    // The bot presses next; the next level is built on the same display.
    ASSERT_TRUE(PlayUntil(
        [&] { return Controller() && Controller()->mapId == 2 && Hud() && Hud()->HasStarted(); }, 5));
    Frames(2);
    size_t alive = 0;
    for (auto& r : built)
        if (r)
            ++alive;
    EXPECT_EQ(alive, 0u) << "of " << builtCount;
    EXPECT_EQ(Scene().Roots().size(), roots);
    EXPECT_EQ(engine::PhysicsWorld::Of(Scene()).ObjectCount(), bodies);
}

TEST_F(BattleScreensTest, TheLevelListShowsEveryLevelWithItsStarsAndAChoicePlaysIt) {
    Launch(1);
    Display()->GotoResultScene(BattleResult{3, 10, true, 2});
    Seconds(0.5);
    Tap(Named(Scene().Find<ResultSceneUI>()->Owner(), "AgainBtn"));
    ASSERT_TRUE(PlayUntil(
        [&] { return Scene().Find<ResultSceneUI>() == nullptr && Hud() && Hud()->HasStarted(); }, 2));
    Seconds(0.6);
    Tap(Named(Hud()->Owner(), "LevelListBtn"));
    ASSERT_TRUE(PlayUntil([&] { return Scene().Find<MapListPanel>() != nullptr; }, 1));
    Seconds(0.5);
    MapListPanel* list = Scene().Find<MapListPanel>();
    ASSERT_EQ(list->itemList().size(), static_cast<size_t>(Game::maxLevel()));
    MapListItem* three = list->itemList()[2].Get();
    EXPECT_EQ(three->lvText->GetText(), "3");
    EXPECT_TRUE(Shown(three->stars[1].Get()));
    EXPECT_FALSE(Shown(three->stars[2].Get()));
    EXPECT_TRUE(Shown(three->activeGo.Get()));

    Tap(list->itemList()[4]->Owner());
    ASSERT_TRUE(PlayUntil([&] { return Controller() && Controller()->mapId == 5 && Hud(); }, 2));
    EXPECT_EQ(User()->level(), 5);
    EXPECT_EQ(StoredProfile()["level"], 5);
}

TEST_F(BattleScreensTest, SettingsAreWrittenOnConfirmOnlyAndMusicFollowsAtOnce) {
    Launch(1);
    GameSetting* settings = Game::Instance()->gameSetting();
    ASSERT_FALSE(settings->bgMusic());
    Seconds(0.6);
    Tap(Named(Hud()->Owner(), "SettingBtn"));
    ASSERT_TRUE(PlayUntil([&] { return Scene().Find<SettingUI>() != nullptr; }, 1));
    Seconds(0.5);
    SettingUI* ui = Scene().Find<SettingUI>();
    EXPECT_FALSE(ui->musicToggle->IsOn());
    EXPECT_TRUE(ui->soundToggle->IsOn());
    // Switching sound off and going back discards the choice.
    Tap(ui->soundToggle->Owner());
    EXPECT_FALSE(ui->soundOn);
    Tap(Named(ui->Owner(), "CloseBtn"));
    Seconds(1);
    EXPECT_TRUE(settings->soundEffect());
    EXPECT_EQ(prefs->GetInt(GameSetting::SoundEffectKey, 1), 1);

    Tap(Named(Hud()->Owner(), "SettingBtn"));
    ASSERT_TRUE(PlayUntil([&] { return Scene().Find<SettingUI>() != nullptr; }, 1));
    Seconds(0.5);
    ui = Scene().Find<SettingUI>();
    EXPECT_TRUE(ui->soundToggle->IsOn()) << "the panel shows the stored choice again";
    Tap(ui->musicToggle->Owner());
    Tap(Named(ui->Owner(), "ConfirmBtn"));
    Frames(2);
    EXPECT_TRUE(settings->bgMusic());
    EXPECT_EQ(prefs->GetInt(GameSetting::BgMusicKey, 0), 1);
    AudioManager* am = AudioManager::instance();
    ASSERT_NE(am->musicSource.Get(), nullptr);
    EXPECT_TRUE(am->musicSource->IsPlaying()) << "switching music on starts it at once";
    EXPECT_TRUE(am->musicSource->Loop());

    // The next level keeps the music playing; switching it off stops it at once.
    HoppingBattleController* before = Controller();
    Game::Instance()->LoadCurLevelGame();
    ASSERT_TRUE(WaitForLevel(1, before));
    Seconds(0.6);
    EXPECT_TRUE(am->musicSource->IsPlaying());
    Tap(Named(Hud()->Owner(), "SettingBtn"));
    ASSERT_TRUE(PlayUntil([&] { return Scene().Find<SettingUI>() != nullptr; }, 1));
    Seconds(0.5);
    ui = Scene().Find<SettingUI>();
    EXPECT_TRUE(ui->musicToggle->IsOn());
    Tap(ui->musicToggle->Owner());
    Tap(Named(ui->Owner(), "ConfirmBtn"));
    Frames(2);
    EXPECT_FALSE(am->musicSource->IsPlaying());
    EXPECT_EQ(prefs->GetInt(GameSetting::BgMusicKey, 1), 0);
}

// Every level entered with music on starts the battle loop; what played before stops first, so one loop plays
// however many levels went by, and switching music off silences every one.
TEST_F(BattleScreensTest, MusicPlaysOneLoopOverManyLevelsAndNoneOnceSwitchedOff) {
    prefs->SetInt(GameSetting::BgMusicKey, 1);
    Launch(1);
    ASSERT_TRUE(Game::Instance()->gameSetting()->bgMusic());
    const auto playingLoops = [&] {
        int n = 0;
        for (engine::AudioSource* s : Scene().FindAll<engine::AudioSource>(true))
            n += s->IsPlaying() && s->Loop();
        return n;
    };
    EXPECT_EQ(playingLoops(), 1);
    for (int level = 2; level <= 4; ++level) {
        SCOPED_TRACE(level);
        HoppingBattleController* before = Controller();
        Game::Instance()->NextLevel();
        Game::Instance()->LoadCurLevelGame();
        ASSERT_TRUE(WaitForLevel(level, before));
        EXPECT_EQ(playingLoops(), 1);
    }
    Game::Instance()->gameSetting()->bgMusic(false);
    Frames(2);
    EXPECT_EQ(playingLoops(), 0);
}

// A map file that cannot be read, or a map whose template is missing, is one error line and the notice panel,
// and no level: map 1 is not played in its place. The notice closes through its button and the next level
// choice plays normally.
TEST_F(BattleScreensTest, AMissingMapOrTemplateIsOneErrorLineAndANoticeAndNoOtherLevel) {
    Launch(1);
    for (int mapId : {99, -1}) {
        SCOPED_TRACE(mapId);
        engine::LogCapture log;
        BattleData data;
        data.level = 6;
        if (mapId >= 0) {
            data.mapData = std::make_shared<BattleMapData>();
            data.mapData->mapId = mapId;
        }
        auto* d = BattleFlow::RootNav(Scene())->LoadDisplay<BattleSceneDisplayController>();
        d->Init(data);
        Seconds(2);
        const std::string line =
            mapId >= 0 ? "level 6: cannot load the level template B_Battle/Battle/Maps/场景99.prefab"
                       : "level 6: its map file could not be read";
        EXPECT_TRUE(log.Contains(line)) << log.All();
        EXPECT_EQ(d->battle3DScene(), nullptr) << "another level was played in its place";
        NoticePanel* notice = Scene().Find<NoticePanel>();
        ASSERT_NE(notice, nullptr);
        EXPECT_TRUE(notice->isShowing());
        for (engine::Button* b : notice->Owner()->GetAllInDescendants<engine::Button>(false))
            if (b->onClick.bindings.size() && b->onClick.bindings[0].method == "OnClickConfirm") {
                Tap(b->Owner());
                break;
            }
        Seconds(1);
        EXPECT_FALSE(notice->isShowing());
        HoppingBattleController* before = Controller();
        Game::Instance()->LoadGame(1, true);
        ASSERT_TRUE(WaitForLevel(1, before));
    }
}

TEST_F(BattleScreensTest, ASecondLaunchContinuesFromTheStoredLevel) {
    Launch(3);
    EXPECT_EQ(User()->level(), 3);
    Relaunch();
    Launch(-1);
    EXPECT_EQ(Controller()->mapId, 3);
}

} // namespace screens_test

namespace screens_test {

TEST_F(BattleScreensTest, AStartBeforeTheOpeningCameraMoveEndsIsNotUndoneByTheHomeView) {
    options.levelGiven = true;
    options.level = 1;
    BattleFlow::Start(Scene(), options, seed);
    // The HUD's first frame, while the switch cover may still be over it.
    auto hud = [&] { return Scene().Find<HoppingBattleMainUI>(true); };
    ASSERT_TRUE(PlayUntil([&] { return hud() && hud()->HasStarted(); }, 6));
    ASSERT_FALSE(hud()->touchPad->Owner()->ActiveSelf()) << "level 1 opens with a camera move";
    hud()->OnClickStart();
    Seconds(1);
    EXPECT_TRUE(Controller()->GameStarted());
    EXPECT_TRUE(Hud()->Timu->Parent()->ActiveSelf()) << "the battle group stays";
    EXPECT_FALSE(Named(Hud()->Owner(), "HomeGroup")) << "the home group stays hidden";
}

} // namespace screens_test

namespace screens_test {

TEST_F(BattleScreensTest, FloatingNumbersShowTheirSignAndColourAndAreGoneAfterTwoSeconds) {
    Launch(1);
    engine::Transform* ball = &Controller()->playerControl()->GetTransform();
    const struct {
        int num;
        const char* text;
        engine::Color color;
    } cases[] = {{-3, "-3", UITheme::Coral}, {3, "+3", UITheme::Leaf}};
    for (const auto& c : cases) {
        NumInfo* info = Hud()->AddNumInfo(c.num, ball, engine::Vec3(0, 100, 0), false, true, "+",
                                          engine::Color(0, 0, 0, 0));
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->numText->GetText(), c.text);
        EXPECT_EQ(info->numText->color, c.color);
        engine::Ref<NumInfo> alive(info);
        Seconds(1.9);
        EXPECT_TRUE(alive) << c.text;
        Seconds(0.2);
        EXPECT_FALSE(alive) << c.text;
    }
}

// A new profile opens on the first-play level with its lesson: the automatic player, following only the
// hints, holds on "hold", lets go on "release now" (hint 2, then hint 4 in the second pass), and wins, also
// when it waits ten seconds before every press. The ordinary swing stays hidden and locked until the
// lesson's last throw.
TEST_F(BattleScreensTest, ANewProfilesFirstLevelTeachesTheThrowAndTheBotFollowingTheHintsWinsIt) {
    for (double wait : {0.0, 10.0}) {
        SCOPED_TRACE(wait);
        prefs->DeleteAll();
        Relaunch();
        options.bot = true;
        options.botWait = wait;
        Launch(-1);
        HoppingBattleController* c = Controller();
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->mapId, 0);
        auto* lesson = dynamic_cast<NewPeopelControl*>(c->newpeoplecontrol());
        ASSERT_NE(lesson, nullptr) << "level 0 carries the lesson's driver";
        PlayerControl* hub = c->playerControl();
        ASSERT_NE(hub, nullptr);
        bool hint[5] = {}, bothSwings = false, hubDuringLesson = false;
        ResultUIDisplayController* result = nullptr;
        PlayUntil(
            [&] {
                HoppingBattleMainUI* hud = Hud();
                engine::SceneObject* panels[] = {nullptr, hud->Introid1.Get(), hud->Introid2.Get(),
                                                 hud->Introid3.Get(), hud->Introid4.Get()};
                for (int k = 1; k <= 4; ++k)
                    hint[k] = hint[k] || Shown(panels[k]);
                const bool guided = Shown(lesson->_NewnorObj.Get());
                bothSwings = bothSwings || (guided && Shown(hub->_normalSwing.Get()));
                hubDuringLesson = hubDuringLesson || (guided && hub->Newhandcontrol);
                result = Scene().Find<ResultUIDisplayController>();
                return result && result->panel();
            },
            120);
        ASSERT_NE(result, nullptr) << "the level ends";
        for (int k = 1; k <= 4; ++k)
            EXPECT_TRUE(hint[k]) << "hint " << k << " was shown";
        EXPECT_TRUE(lesson->IsAgain) << "the lesson was repeated once";
        EXPECT_FALSE(bothSwings) << "the hub's swing showed beside the guided swing";
        EXPECT_FALSE(hubDuringLesson) << "the hub took presses while the guided swing was up";
        EXPECT_TRUE(result->data().win);
    }
}

} // namespace screens_test

namespace screens_test {

// The lesson says one thing at a time, and only what applies: "hold" before a press, "keep holding" while
// the guided swing turns (and never after a release), "let go" only once it has stopped, "hold again" once
// the ball is back on the guided swing. Waiting is always allowed: the tray the ball lies on stays.
TEST_F(BattleScreensTest, TheLessonShowsOneInstructionAtATimeAndWaitsForThePlayer) {
    Launch(0);
    auto* lesson = dynamic_cast<NewPeopelControl*>(Controller()->newpeoplecontrol());
    ASSERT_NE(lesson, nullptr);
    NewnorControl* guided = lesson->guidedSwing();
    const auto shown = [&] {
        std::vector<std::string> texts;
        HoppingBattleMainUI* hud = Hud();
        engine::SceneObject* places[] = {hud->Introid1.Get(), hud->Introid2.Get(), hud->Introid3.Get(),
                                         hud->Introid4.Get(), hud->TouchStart->Owner()};
        for (engine::SceneObject* p : places)
            for (engine::Text* t : p->GetAllInDescendants<engine::Text>(false))
                texts.push_back(t->GetText());
        return texts;
    };
    using Texts = std::vector<std::string>;
    const std::string hold = "Press and hold to swing", keep = "Keep holding!", letGo = "Let go to throw",
                      again = "Hold again", letGoAgain = "Let go again";
    EXPECT_EQ(shown(), Texts{hold}) << "the start label does not add a second instruction";
    EXPECT_EQ(Hud()->TouchStart->GetText(), "Tap To Start");

    // The tap that starts play, then a hold let go early: the swing keeps its angle and nothing says "let
    // go".
    Down(Centre());
    Frames(2);
    Up(Centre());
    Frames(2);
    EXPECT_EQ(shown(), Texts{hold});
    Down(Centre());
    Frames(10);
    EXPECT_EQ(shown(), (Texts{hold, keep}));
    Up(Centre());
    Frames(1);
    const engine::Quat angle = guided->GetTransform().Rotation();
    Seconds(10);
    EXPECT_EQ(guided->GetTransform().Rotation(), angle);
    EXPECT_FALSE(guided->IsStop);
    EXPECT_EQ(shown(), Texts{hold});

    Down(Centre());
    ASSERT_TRUE(PlayUntil([&] { return guided->IsStop; }, 5));
    Frames(1);
    EXPECT_EQ(shown(), Texts{letGo});
    Up(Centre());
    Frames(1);
    EXPECT_EQ(shown(), Texts{});
    // In flight past the obstacle, nothing to do yet; back on the guided swing, hold again.
    ASSERT_TRUE(PlayUntil([&] { return lesson->introid3; }, 3));
    EXPECT_FALSE(lesson->OnGuidedSwing());
    EXPECT_EQ(shown(), Texts{});
    ASSERT_TRUE(PlayUntil([&] { return lesson->OnGuidedSwing(); }, 3));
    Frames(1);
    EXPECT_EQ(shown(), Texts{again});
    std::vector<MoveDownControl*> trays = Scene().FindAll<MoveDownControl>();
    ASSERT_EQ(trays.size(), 1u);
    engine::Ref<MoveDownControl> tray(trays[0]);
    Seconds(10);
    ASSERT_TRUE(tray && tray->Owner()->ActiveInHierarchy());
    EXPECT_FALSE(tray->sinking()) << "the tray under the ball waits for the press";
    EXPECT_EQ(shown(), Texts{again});

    Down(Centre());
    Frames(10);
    EXPECT_EQ(shown(), (Texts{keep, again})); // this card lists its hold line first
    ASSERT_TRUE(PlayUntil([&] { return guided->IsStop; }, 5));
    Frames(1);
    EXPECT_EQ(shown(), Texts{letGoAgain});
    Up(Centre());
    Frames(1);
    EXPECT_EQ(shown(), Texts{});
}

} // namespace screens_test

namespace screens_test {

// On the first-play level a throw let go far too late, near the top of the swing, goes up with no speed and
// comes straight back down: the tray it left keeps its floor (only the back wall went out of the throw's way)
// until the ball has reached the next segment, and once the ball lies still on it again the press comes back.
// The seeds are beginners (150 ms) who let go that late after the lesson, from the second tray and from the
// last; each finishes the level.
TEST_F(BattleScreensTest, OnTheFirstPlayLevelAThrowThatComesBackDownOnItsTrayGetsItsPressBack) {
    for (unsigned long long s : {87ull, 35ull}) {
        SCOPED_TRACE("seed " + std::to_string(s));
        runner.reset();
        Game::SetEnterBattleHandler({});
        runner = std::make_unique<engine::HeadlessRunner>(540, 960);
        options.bot = true;
        options.botSkill = 150;
        seed = s;
        Launch(0);
        int givenBack = 0, sunkBeforeNext = 0;
        bool locked = false, won = false;
        MoveDownControl* lastReached = nullptr;
        const bool ended = PlayUntil(
            [&] {
                HoppingBattleController* c = Controller();
                if (!c)
                    return false;
                // The press comes back on a tray the ball had reached, before the next one is reached.
                std::vector<MoveDownControl*> trays = Scene().FindAll<MoveDownControl>();
                MoveDownControl* latest = nullptr;
                for (MoveDownControl* m : trays)
                    if (m->reached())
                        latest = m;
                if (locked && c->IscanMove && latest == lastReached)
                    ++givenBack;
                locked = !c->IscanMove;
                lastReached = latest;
                for (MoveDownControl* m : trays) {
                    engine::SceneObject* next = m->nextlevel.Get();
                    const MoveDownControl* n = next ? next->Get<MoveDownControl>() : nullptr;
                    sunkBeforeNext += m->sinking() && n && !n->reached();
                }
                won = c->state() == BattleController::State_End && c->ball().front()->win();
                return c->state() == BattleController::State_End;
            },
            60);
        ASSERT_TRUE(ended);
        EXPECT_TRUE(won);
        EXPECT_GE(givenBack, 1) << "a throw came back down and its press came back";
        EXPECT_EQ(sunkBeforeNext, 0) << "no floor sinks before the ball has reached the next segment";
    }
}

// A block burst is felt: the game stands still for a few frames, the level camera's picture shakes (and stops
// as soon as the player holds), the burst's cubes fly off as debris, its count rises as "+N" in sun over the
// hit and is gone with the floating numbers, and the heavy haptic plays.
TEST_F(BattleScreensTest, ABlockBurstPausesShakesThrowsDebrisAndCountsItsCubes) {
    options.bot = true;
    Launch(1);
    engine::Camera* cam = Controller()->battle3DScene()->mainCamera();
    ASSERT_NE(cam, nullptr);
    const int haptics = engine::Haptics::ImpactCount();
    BlockEntity* burst = nullptr;
    ASSERT_TRUE(PlayUntil(
        [&] {
            for (BlockEntity* b : Scene().FindAll<BlockEntity>())
                if (b->destroied())
                    burst = b;
            return burst != nullptr;
        },
        40));
    EXPECT_EQ(Scene().heldFrames(), ImpactFeedback::FeelOf(ImpactFeedback::Hit::Burst).pauseFrames);
    EXPECT_TRUE(cam->Shaking());
    EXPECT_GT(engine::Haptics::ImpactCount(), haptics);
    ImpactFeedback* feedback = ImpactFeedback::Of(Controller());
    EXPECT_GT(feedback->debrisCount(), 0);
    NumInfo* number = nullptr;
    for (NumInfo* n : Scene().FindAll<NumInfo>())
        if (n->Owner()->ActiveInHierarchy())
            number = n;
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->numText->GetText().rfind("+", 0), 0u) << number->numText->GetText();
    EXPECT_GT(std::stoi(number->numText->GetText().substr(1)), 0);
    EXPECT_EQ(number->numText->color, UITheme::Sun);
    engine::Ref<NumInfo> alive(number);
    Down(Centre());
    Frames(Scene().heldFrames() + 1);
    EXPECT_FALSE(cam->Shaking()) << "no shake while the player holds";
    Up(Centre());
    Seconds(2.1);
    EXPECT_FALSE(alive);
    EXPECT_EQ(feedback->debrisCount(), 0) << "the debris is gone within about a second";
}

} // namespace screens_test

namespace screens_test {

// A win's reward: the stars pop one after another, each with its sound a step higher; then the coins earned
// count up from 0 with the counting sound and fly to the HUD's counter, which holds the old count until they
// come and ticks up as each one lands. A loss plays nothing and leaves the counter as it is.
TEST_F(BattleScreensTest, AWinsCoinsCountUpAndFlyToTheCounterWhichTicksAsTheyArriveALossIsSilent) {
    Launch(1);
    const int before = User()->coin();
    AudioManager* audio = AudioManager::instance();
    const auto playing = [&](const std::string& clip) {
        std::vector<float> pitches;
        for (auto& r : audio->activeList)
            if (engine::AudioSource* s = r.Get();
                s && s->IsPlaying() && s->Clip() && s->Clip() == GameResourceManager::LoadUIAudio(clip))
                pitches.push_back(s->Pitch());
        return pitches;
    };
    Display()->GotoResultScene(BattleResult{1, 50, true, 3});
    ASSERT_TRUE(PlayUntil([&] { return Scene().Find<ResultSceneUI>() != nullptr; }, 1));
    ResultSceneUI* panel = Scene().Find<ResultSceneUI>();
    EXPECT_EQ(User()->coin(), before + 50);
    EXPECT_EQ(Hud()->cointext->GetText(), std::to_string(before)) << "the counter waits for the coins";
    std::vector<float> starPitches, countStarts;
    std::vector<int> counterSteps{before};
    std::vector<std::string> labels;
    for (int f = 0; f < 150; ++f) {
        Frames(1);
        for (float p : playing(Audio::star_pop))
            if (std::find(starPitches.begin(), starPitches.end(), p) == starPitches.end())
                starPitches.push_back(p);
        if (!playing(Audio::num_add).empty() && countStarts.empty())
            countStarts.push_back(static_cast<float>(f));
        const int shown = std::stoi(Hud()->cointext->GetText());
        if (shown != counterSteps.back())
            counterSteps.push_back(shown);
        if (labels.empty() || labels.back() != panel->addScoreText->GetText())
            labels.push_back(panel->addScoreText->GetText());
    }
    EXPECT_EQ(starPitches.size(), 3u);
    EXPECT_TRUE(std::is_sorted(starPitches.begin(), starPitches.end())) << "each star a step higher";
    EXPECT_FALSE(countStarts.empty()) << "the count has its sound";
    ASSERT_GE(labels.size(), 3u);
    EXPECT_EQ(labels.front(), "0");
    EXPECT_EQ(labels.back(), "50");
    EXPECT_GT(counterSteps.size(), 3u) << "the counter ticks up coin by coin";
    EXPECT_TRUE(std::is_sorted(counterSteps.begin(), counterSteps.end()));
    EXPECT_EQ(counterSteps.back(), before + 50);

    // A loss: no sound of the result at all, and the counter stays.
    HoppingBattleController* old = Controller();
    Game::Instance()->LoadCurLevelGame();
    ASSERT_TRUE(WaitForLevel(1, old));
    Seconds(1);
    const std::string shownBefore = Hud()->cointext->GetText();
    Display()->GotoResultScene(BattleResult{1, 1, false, 0});
    bool anySound = false;
    for (int f = 0; f < 150; ++f) {
        Frames(1);
        for (auto& r : audio->activeList)
            anySound = anySound || (r && r->IsPlaying() && !r->Loop());
    }
    EXPECT_FALSE(anySound) << "a loss stays silent";
    EXPECT_EQ(Hud()->cointext->GetText(), shownBefore);
}

} // namespace screens_test

namespace screens_test {

// Two levels asked for in one frame: the second replaces the cover that the first one's switch waits on. The
// root stack keeps no load that nothing will start: the later level is played, and so is a later choice.
TEST_F(BattleScreensTest, TwoLevelsAskedForInOneFrameLeaveNoLoadWaitingForever) {
    Launch(1);
    DisplayControllerNav* root = BattleFlow::RootNav(Scene());
    HoppingBattleController* before = Controller();
    Game::Instance()->LoadGame(2, true);
    Game::Instance()->LoadGame(3, true);
    ASSERT_TRUE(WaitForLevel(3, before));
    EXPECT_TRUE(PlayUntil([&] { return !root->switching() && root->pendingLoads() == 0; }, 2))
        << "switching=" << root->switching() << " pending=" << root->pendingLoads();
    before = Controller();
    Game::Instance()->LoadGame(4, true);
    ASSERT_TRUE(WaitForLevel(4, before));
    EXPECT_EQ(root->pendingLoads(), 0u);
}

} // namespace screens_test

namespace screens_test {

namespace {
// Opens level `level` on the battle display with its map record replaced: map `mapId`, or no record at all
// (a map file that could not be read) when it is negative.
void OpenBrokenLevel(engine::Scene& scene, int level, int mapId) {
    BattleData data;
    data.level = level;
    if (mapId >= 0) {
        data.mapData = std::make_shared<BattleMapData>();
        data.mapData->mapId = mapId;
    }
    BattleFlow::RootNav(scene)->LoadDisplay<BattleSceneDisplayController>()->Init(data);
}
} // namespace

// Behind the notice of a level that cannot be built, the HUD names the level asked for and gives no lesson
// (not even for level 0), and the log names the map that level is routed to.
TEST_F(BattleScreensTest, ALevelThatCannotBeBuiltShowsItsOwnNumberAndNoLesson) {
    Launch(1);
    const struct {
        int level, mapId;
        const char* logged;
    } cases[] = {{6, 99, "mapId:99 "},
                 {6, -1, "mapId:6 "},
                 {0, 99, "mapId:99 "},
                 {0, -1, "mapId:0 "},
                 {13, -1, "mapId:3 "}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + " on map " + std::to_string(c.mapId));
        engine::LogCapture log;
        OpenBrokenLevel(Scene(), c.level, c.mapId);
        Seconds(2);
        EXPECT_TRUE(log.Contains(std::string("battle scnen  ") + c.logged)) << log.All();
        HoppingBattleMainUI* hud = Hud();
        ASSERT_NE(hud, nullptr);
        EXPECT_EQ(hud->levelText->GetText(), "Level" + std::to_string(c.level));
        EXPECT_FALSE(Shown(hud->Introid1.Get())) << "the lesson's first hint shows";
        EXPECT_NE(hud->TouchStart->GetText(), "Tap To Start");
    }
}

// A run that counts battles (--levels, --exit-on-result) ends with status 1 and one line naming the level
// as soon as a level it has to play cannot be built; a run that does not count waits at the notice.
TEST_F(BattleScreensTest, ARunThatCountsBattlesFailsAtALevelThatCannotBeBuilt) {
    const struct {
        int levels;
        bool exitOnResult;
        bool fails;
    } cases[] = {{3, false, true}, {-1, true, true}, {-1, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.levels) + (c.exitOnResult ? " exit-on-result" : ""));
        Relaunch();
        options.levels = c.levels;
        options.exitOnResult = c.exitOnResult;
        Launch(1);
        ASSERT_FALSE(Scene().QuitRequested());
        // Ended here (by the frame limit or a signal), the run would have played too few battles.
        EXPECT_EQ(LevelRunner::Shortfall(Scene()), c.fails ? "the run ended after 0 of the " +
                                                                 std::to_string(c.levels > 0 ? c.levels : 1) +
                                                                 " battles asked for"
                                                           : "");
        ::testing::internal::CaptureStderr();
        OpenBrokenLevel(Scene(), 4, 99);
        Seconds(2);
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(Scene().QuitRequested(), c.fails);
        if (!c.fails)
            continue;
        EXPECT_EQ(Scene().QuitExitCode(), 1);
        EXPECT_NE(
            err.find("hopping: the battles asked for cannot be played (0 of " +
                     std::to_string(c.levels > 0 ? c.levels : 1) +
                     " ended): level 4: cannot load the level template B_Battle/Battle/Maps/场景99.prefab\n"),
            std::string::npos)
            << err;
        EXPECT_EQ(LevelRunner::Shortfall(Scene()), "") << "reported twice";
    }
}

} // namespace screens_test

namespace screens_test {

// A panel takes no taps from the moment it starts closing: its fade-out outlasts the light cover, and a tap
// on what already looks like the level must not choose a level from the list, nor confirm the settings'
// discarded choice.
TEST_F(BattleScreensTest, AClosingPanelTakesNoTaps) {
    Launch(1);
    // A press and release at the window point where a panel's control was, since the panel may be gone by
    // then.
    auto pointOf = [](engine::SceneObject* o) {
        engine::Vec2 p;
        EXPECT_TRUE(o && LevelBot::ScreenPointOf(*o, p));
        return p;
    };
    auto tapAt = [&](engine::Vec2 p) {
        Down(p);
        Frames(1);
        Up(p);
        Frames(1);
    };
    // Seconds from the tap that closes the panel; the panel goes half a second after it starts to close.
    for (double after : {0.42, 0.45}) {
        SCOPED_TRACE(after);
        Tap(Named(Hud()->Owner(), "LevelListBtn"));
        Seconds(0.6);
        MapListPanel* list = Scene().Find<MapListPanel>();
        ASSERT_NE(list, nullptr);
        const engine::Vec2 five = pointOf(list->itemList()[4]->Owner());
        Tap(Named(list->Owner(), "BackBtn"));
        Seconds(after);
        tapAt(five);
        Seconds(1);
        EXPECT_EQ(User()->level(), 1);
        EXPECT_EQ(Controller()->mapId, 1);

        Tap(Named(Hud()->Owner(), "SettingBtn"));
        Seconds(0.6);
        SettingUI* ui = Scene().Find<SettingUI>();
        ASSERT_NE(ui, nullptr);
        Tap(ui->soundToggle->Owner());
        const engine::Vec2 confirm = pointOf(Named(ui->Owner(), "ConfirmBtn"));
        Tap(Named(ui->Owner(), "CloseBtn"));
        Seconds(after);
        tapAt(confirm);
        Seconds(1);
        EXPECT_TRUE(Game::Instance()->gameSetting()->soundEffect()) << "the discarded choice was confirmed";
    }
}

} // namespace screens_test

namespace screens_test {

// A panel is first drawn at the start of its fade-in, never at its template's full opacity a frame before,
// and grows more opaque from then on; the settings' switches show the stored settings from that first drawn
// frame (music is off in a new profile, on in the template).
TEST_F(BattleScreensTest, APanelIsFirstDrawnTransparentAndInItsRealState) {
    Launch(1);
    Seconds(0.6);
    const struct {
        const char* button;
        std::function<UICommon*()> panel;
        const char* close;
    } cases[] = {{"LevelListBtn", [&]() -> UICommon* { return Scene().Find<MapListPanel>(); }, "BackBtn"},
                 {"SettingBtn", [&]() -> UICommon* { return Scene().Find<SettingUI>(); }, "CloseBtn"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        engine::Vec2 p;
        ASSERT_TRUE(LevelBot::ScreenPointOf(*Named(Hud()->Owner(), c.button), p));
        Down(p);
        Frames(1);
        Up(p);
        std::vector<float> drawn; // the panel's highest alpha on each frame it is drawn
        for (int i = 0; i < 20; ++i) {
            Frames(1);
            UICommon* ui = c.panel();
            if (!ui)
                continue;
            auto canvases = engine::UiEventSystem::Of(Scene()).CanvasesInDrawOrder();
            if (std::find(canvases.begin(), canvases.end(), ui->Owner()->GetExact<engine::Canvas>()) ==
                canvases.end())
                continue;
            float alpha = 0;
            for (engine::Graphic* g : ui->Owner()->GetAllInDescendants<engine::Graphic>(false))
                alpha = std::max(alpha, g->color.a);
            drawn.push_back(alpha);
            if (auto* s = dynamic_cast<SettingUI*>(ui)) {
                engine::Toggle* music = s->musicToggle.Get();
                ToggleSwitch* look = music->Owner()->Get<ToggleSwitch>();
                EXPECT_FALSE(music->IsOn()) << "frame " << i;
                EXPECT_FALSE(look->onPart->ActiveSelf()) << "frame " << i << ": music shows on";
            }
        }
        ASSERT_FALSE(drawn.empty());
        EXPECT_LT(drawn.front(), 0.1f) << "first drawn at full opacity";
        for (size_t i = 1; i < drawn.size(); ++i)
            EXPECT_GE(drawn[i], drawn[i - 1]) << "frame " << i;
        EXPECT_GT(drawn.back(), 0.9f);
        Seconds(0.5); // the light cover of the switch
        Tap(Named(c.panel()->Owner(), c.close));
        Seconds(1);
    }
}

} // namespace screens_test

namespace screens_test {

// From the fake loading screen to the real cover and on into the level, the loading bar on screen only
// moves forward: the cover takes the bar over where the fake one stands.
TEST_F(BattleScreensTest, TheLoadingBarOnlyMovesForwardFromTheLaunchIntoTheLevel) {
    options.levelGiven = true;
    options.level = 1;
    BattleFlow::Start(Scene(), options, seed);
    float shown = 0; // the fullest bar seen so far
    int coverFrames = 0;
    for (int i = 0; i < 6 * 60 && !(Hud() && TouchSurfaceUp()); ++i) {
        Frames(1);
        auto canvases = engine::UiEventSystem::Of(Scene()).CanvasesInDrawOrder();
        float fullest = 0;
        for (SliderAnim* bar : Scene().FindAll<SliderAnim>()) {
            engine::Slider* slider = bar->loadingSlider.Get();
            engine::Image* fill =
                slider && slider->fillRect ? slider->fillRect->Owner()->Get<engine::Image>() : nullptr;
            engine::Canvas* canvas = bar->Get<engine::RectTransform>()->RootCanvas();
            if (!fill || fill->color.a < 0.05f ||
                std::find(canvases.begin(), canvases.end(), canvas) == canvases.end())
                continue;
            if (bar->GetInAncestors<SceneLoadingAnim>())
                ++coverFrames;
            EXPECT_GE(slider->Value(), shown - 1e-4f) << "frame " << i << ": " << canvas->Owner()->Name()
                                                      << " shows its bar back at " << slider->Value();
            fullest = std::max(fullest, slider->Value());
        }
        shown = std::max(shown, fullest);
    }
    EXPECT_GT(coverFrames, 0) << "the cover's bar was never seen";
    EXPECT_FLOAT_EQ(shown, 1.f);
}

} // namespace screens_test
