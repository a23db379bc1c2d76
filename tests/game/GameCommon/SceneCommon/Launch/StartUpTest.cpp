/*
 * Plays the app's launch sequence frame by frame in a scene without a real battle: the game builds
 * its root display stack in the first frame, the launch display then loads its panel, the splash
 * runs out, a fake loading screen follows, and a level is asked for. That last request ends in a
 * recorder, so tests can check which level start-up chose. Time moves only when a test runs
 * frames, so each check depends on how many frames came before it. Other tests use the same
 * started shell for the notice panel, the screen templates, the active stack and queued display
 * switches.
 */
#include <algorithm>
#include <vector>

#include "GameCommon/Anim/UIAnim.h"
#include "GameCommon/Common/DisplayController/DisplayControllerNav.h"
#include "GameCommon/Common/View/UI/NoticePanel.h"
#include "GameCommon/Common/View/UI/SceneLoadingAnim.h"
#include "GameCommon/SceneCommon/Launch/BouncingBall.h"
#include "GameCommon/SceneCommon/Launch/LaunchPanel.h"
#include "GameCommon/SceneCommon/Launch/LaunchSceneDisplayController.h"
#include "GameScene/Game/HoppingGame.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEventSystem.h"
#include "game/AppCoreFixture.h"
#include "game/GameCommon/Common/DisplayController/NavFixture.h"

using namespace engine;

namespace {
// The app's start on the packaged screens, with the battle screen replaced by a recorder of the levels it
// is asked to open (and the real time each request came).
struct StartUpTest : AppCoreFixture {
    // Requested levels in order of arrival; SetProfileLevel empties it, so a test that uses that
    // helper sees only the requests of the second launch.
    std::vector<int> levels;
    std::vector<double> levelTimes;
    HoppingGame* game = nullptr;
    // Installs the recorder before creating the game, so no request can reach a real battle. The
    // recorder returns null, which means no battle display replaces the launch display. No frame
    // runs here: rootNav() is still null until the caller advances the scene.
    void Start() {
        scene->GetScreen().SetSize(1080, 1920);
        Game::SetEnterBattleHandler([this](const BattleData& d, bool) -> BattleSceneDisplayController* {
            levels.push_back(d.level);
            levelTimes.push_back(Time::RealSinceStart());
            return nullptr;
        });
        game = HoppingGame::CreateInScene(*scene);
    }
    // Uses a fixed step of 1/60 s, so durations in the tests turn into exact frame counts whatever
    // the speed of the machine.
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            scene->Frame(1.f / 60.f);
    }
    // Adding 0.5 before the cast rounds to the nearest frame, so a product just below a whole
    // number does not lose one: 0.15 s gives 9 frames and 2.5 s gives 150.
    void Seconds(float s) { Frames(static_cast<int>(s * 60 + 0.5f)); }
    DisplayControllerNav* Root() const { return game->rootNav(); }
    // Launches twice: the first game only stores the level in the profile, and the game created
    // after Relaunch has to read it back. Levels recorded by the first launch are dropped, and the
    // caller still has to run frames to reach the level request.
    void SetProfileLevel(int level) {
        Start();
        game->user()->UpdateLevel(level);
        Relaunch();
        levels.clear();
        Start();
    }
    // Window pixel of the centre of a UI element (the event system lays the canvases out first).
    Vec2 CentreOf(SceneObject* o) {
        UiEventSystem::Of(*scene).LayoutAll();
        auto* rt = o->GetExact<RectTransform>();
        Canvas* c = rt->RootCanvas();
        // The rect's centre is in the element's own space, so it has to go through the root
        // canvas's transform to become a point the input queue understands.
        return c->ElementToScreen(o->GetTransform()).Apply(rt->Rect().Center());
    }
    // Queues the press and the release together, so a single frame handles the whole click;
    // handlers have run by the time this returns.
    void Tap(Vec2 p) {
        Input::Of(*scene).Queue(InputEvent::Down(p));
        Input::Of(*scene).Queue(InputEvent::Up(p));
        Frames(1);
    }
};
} // namespace

TEST_F(StartUpTest, FirstFrameBuildsTheRootStackWithTheBlackCoverAndTheLaunchDisplay) {
    Start();
    EXPECT_EQ(Root(), nullptr);
    Frames(1);
    ASSERT_NE(Root(), nullptr);
    EXPECT_EQ(Root()->Owner()->Name(), "DisplayControllerRoot");
    EXPECT_EQ(Root()->Owner()->Parent(), nullptr);
    EXPECT_EQ(Time::TargetFrameRate(), 60);
    // The UI event system is the assembled scene's own: no "EventSystem" object is made for one.
    EXPECT_NE(scene->GetSystem<UiEventSystem>(), nullptr);
    EXPECT_EQ(scene->FindObject("EventSystem"), nullptr);
    auto* cover = dynamic_cast<SceneLoadingAnim*>(Root()->UIChangeAnimation.Get());
    ASSERT_NE(cover, nullptr);
    EXPECT_EQ(cover->Owner()->Name(), "BlackSceneLoadingAnim");
    auto* launch = Root()->FindDisplay<LaunchSceneDisplayController>("LaunchSceneDisplayController");
    ASSERT_NE(launch, nullptr);
    EXPECT_EQ(Root()->GetPeek(), launch);
    // The display is on the stack before it is loaded, so its panel must still be missing after
    // the first frame.
    EXPECT_EQ(launch->panel(), nullptr);
    Frames(1); // 0.01 s later: will-load and did-load
    ASSERT_NE(launch->panel(), nullptr);
    EXPECT_EQ(launch->panel()->Owner()->Parent(), launch->Owner());
    EXPECT_EQ(game->GetActiveScene(), launch);
    EXPECT_EQ(game->GetActiveSceneNav(), Root());
}

TEST_F(StartUpTest, SplashThenFakeLoadingThenTheProfilesLevelBehindTheNormalCover) {
    Start();
    // One frame builds the stack and the second loads the launch display; with fewer, panel()
    // would be null.
    Frames(2);
    auto* launch = Root()->FindDisplay<LaunchSceneDisplayController>();
    LaunchPanel* panel = launch->panel();
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->launchImages.size(), 1u);
    const float show = panel->launchImages[0].showTime;
    Seconds(show);
    // The show time is over, but the image's fade-out still counts as animation, so the fake
    // loading screen must not exist yet.
    EXPECT_TRUE(panel->inAnim());
    EXPECT_FALSE(launch->fakeLoginLoadingAnim);
    Seconds(0.3f); // past showTime + the 0.2 s fade-out
    ASSERT_TRUE(launch->fakeLoginLoadingAnim);
    EXPECT_EQ(launch->fakeLoginLoadingAnim->Parent(), nullptr);
    EXPECT_TRUE(levels.empty());
    Seconds(0.15f);                           // 0.1 s of game time later
    EXPECT_EQ(levels, (std::vector<int>{0})); // a new profile plays level 0
    // The cover changes with the level request itself, even though the recorder gave back no
    // display to show.
    auto* cover = dynamic_cast<SceneLoadingAnim*>(Root()->UIChangeAnimation.Get());
    ASSERT_NE(cover, nullptr);
    EXPECT_EQ(cover->Owner()->Name(), "NormalSceneLoadingAnim");
    EXPECT_EQ(scene->FindObject("BlackSceneLoadingAnim"), nullptr); // the old cover went
}

TEST_F(StartUpTest, ALaunchWithAProfileAtLevelThreePlaysLevelThree) {
    SetProfileLevel(3);
    Seconds(2.5f);
    EXPECT_EQ(levels, (std::vector<int>{3}));
}

TEST_F(StartUpTest, AGivenLevelReplacesTheProfilesLevelOnceWithoutChangingIt) {
    SetProfileLevel(3);
    game->OverrideNextLevel(7);
    Seconds(2.5f);
    EXPECT_EQ(levels, (std::vector<int>{7}));
    EXPECT_EQ(game->user()->level(), 3);
    // The given level was used up by the first request, so this one falls back to the profile's 3.
    // The request is recorded within the call; no frame is needed.
    game->LoadCurLevelGame();
    EXPECT_EQ(levels.back(), 3);
}

TEST_F(StartUpTest, TwoSplashImagesFollowTheirShowTimes) {
    Start();
    Frames(2);
    LaunchPanel* panel = Root()->FindDisplay<LaunchSceneDisplayController>()->panel();
    ASSERT_NE(panel, nullptr);
    panel->launchImages = {{nullptr, 1.0f}, {nullptr, 1.5f}};
    int ended = 0;
    double endTime = 0;
    // Restarts the splash with the two images and a callback of the test's own, which is how the
    // end is caught. Images must be replaced before this call.
    panel->Init([&] {
        ++ended;
        endTime = Time::RealSinceStart();
    });
    const double start = Time::RealSinceStart();
    std::vector<int> index;
    std::vector<double> at;
    // The limit of 240 frames is 4 s, well over the expected 2.9 s (1.0 + 0.2 + 1.5 + 0.2), so a
    // splash that never ends fails the checks instead of hanging the test.
    for (int i = 0; i < 240 && !ended; ++i) {
        Frames(1);
        // Stores the first index seen and then only changes, so at[1] is the moment the second
        // image took over.
        if (index.empty() || index.back() != panel->curIndex()) {
            index.push_back(panel->curIndex());
            at.push_back(Time::RealSinceStart() - start);
        }
    }
    ASSERT_GE(index.size(), 2u);
    EXPECT_EQ(index[0], 0);
    EXPECT_EQ(index[1], 1);
    // The first image lasts 1.0 s plus its 0.2 s fade-out; the upper bound leaves about three
    // frames of slack.
    EXPECT_GT(at[1], 1.2);
    EXPECT_LT(at[1], 1.25);
    EXPECT_EQ(ended, 1);
    // Measured from the change of image: 1.5 s plus the 0.2 s fade-out is 1.7 s, with a small
    // margin for times being taken at frame steps.
    EXPECT_GT(endTime - start - at[1], 1.69);
    EXPECT_LT(endTime - start - at[1], 1.75);
}

TEST_F(StartUpTest, ABrokenLaunchTemplateIsReportedOnceAndTheAppGoesOn) {
    // The broken template has to be in place before Start, because the launch display loads the
    // panel within the first frames.
    UseResources(
        {{"UI/Prefabs/Launch/LaunchPanel.prefab", "{ \"components\": [ { \"type\": \"NoSuchThing\" } ] }"}});
    LogCapture log;
    Start();
    Seconds(0.5f);
    int templateLines = 0;
    // Counts only errors that name both the template and the reason, so unrelated log lines cannot
    // disturb the result.
    for (auto& l : log.lines)
        if (l.level == LogLevel::Error && l.text.find("UI/Prefabs/Launch/LaunchPanel") != std::string::npos &&
            l.text.find("unknown component class") != std::string::npos)
            ++templateLines;
    EXPECT_EQ(templateLines, 1) << log.All();
    EXPECT_EQ(levels, (std::vector<int>{0})); // the splash is skipped, the level still comes
    EXPECT_EQ(Root()->GetPeek(), Root()->FindDisplay<LaunchSceneDisplayController>());
}

TEST_F(StartUpTest, ASceneWithAnEventSystemGetsNoSecondOne) {
    UiEventSystem::Of(*scene);
    Start();
    Frames(1);
    EXPECT_EQ(scene->FindObject("EventSystem"), nullptr);
}

TEST_F(StartUpTest, NoticePanelButtonsThroughThePointer) {
    Start();
    Frames(2);
    int confirmed = 0, cancelled = 0;
    std::vector<std::string> order;
    NoticePanel* p = game->ShowNoticePanelWithTwoBtn(
        "Quit the level?", [&] { ++confirmed; },
        [&] {
            ++cancelled;
            order.push_back("data");
        });
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->Owner()->Parent(), Root()->Owner());
    EXPECT_EQ(game->noticePanel(), p); // one instance
    EXPECT_TRUE(p->isShowing());
    EXPECT_TRUE(p->doubleBtnGo->ActiveSelf());
    EXPECT_FALSE(p->singleBtnGo->ActiveSelf());
    EXPECT_EQ(p->contentText->text, "Quit the level?");
    EXPECT_EQ(p->btnLeftText->text, "Cancel");
    // The first argument belongs to the confirm button and the second to cancel. Added handlers
    // run after the one given with the panel's data, which the order list proves.
    p->AddOnClickCallBack(nullptr, [&] { order.push_back("added"); });
    // Lets the opening animation finish; the button's centre is measured only once the widgets
    // stand at full scale.
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(p->widgetsParent()->LocalScale().x, 1.f);
    Transform* cancel = p->doubleBtnGo->GetTransform().FindChild("Cancel");
    ASSERT_NE(cancel, nullptr);
    // Kept as a point rather than looked up again, because the second tap must hit the same place
    // after the button has been switched off.
    const Vec2 at = CentreOf(&cancel->Owner());
    Tap(at);
    EXPECT_EQ(cancelled, 1);
    EXPECT_EQ(confirmed, 0);
    EXPECT_EQ(order, (std::vector<std::string>{"data", "added"}));
    EXPECT_FALSE(p->isShowing()); // the fade-out started before the handler
    Seconds(0.5f);
    EXPECT_FALSE(p->widgetsParent()->Owner().ActiveSelf());
    EXPECT_FALSE(p->blackBG()->ActiveSelf());
    Tap(at); // nothing is there any more
    EXPECT_EQ(cancelled, 1);

    // One button, handler kept when the panel does not close itself.
    p->Init(NoticePanelData(
        "T", "Saved", "OK", "", [&] { ++confirmed; }, nullptr, false));
    EXPECT_TRUE(p->singleBtnGo->ActiveSelf());
    EXPECT_FALSE(p->doubleBtnGo->ActiveSelf());
    EXPECT_EQ(p->btnRightText->text, "OK");
    Seconds(0.5f);
    SceneObject* ok = &p->singleBtnGo->GetTransform().FindChild("Confirm")->Owner();
    Tap(CentreOf(ok));
    EXPECT_EQ(confirmed, 1);
    EXPECT_TRUE(p->isShowing());
    Seconds(0.6f); // past the 0.5 s click block
    Tap(CentreOf(ok));
    EXPECT_EQ(confirmed, 2);
}

TEST_F(StartUpTest, TheNoticeBackdropBlocksTapsBelowIt) {
    Start();
    Frames(2);
    NoticePanel* p = game->ShowNoticePanel("Hello");
    ASSERT_NE(p, nullptr);
    Seconds(0.5f);
    // Raycast is called directly here, without a frame in between, so the canvases are laid out
    // first, as CentreOf does.
    UiEventSystem::Of(*scene).LayoutAll();
    auto hit = UiEventSystem::Of(*scene).Raycast({50, 50}); // a corner, outside the card
    ASSERT_NE(hit.graphic, nullptr);
    EXPECT_EQ(hit.graphic->Owner(), p->blackBG());
}

#include "GameCommon/Common/Resource/DisplayDefine.h"
#include "GameCommon/Common/Resource/GameResourceManager.h"
#include "GameCommon/Common/View/UI/MainSceneUIChangeAnim.h"
#include "engine/reflect/TypeInfo.h"

// Needs no running game: templates are loaded straight from the resources. To cover another
// screen, add its path and the component it must carry.
TEST_F(StartUpTest, EveryScreenTemplateOfTheShellLoadsCleanly) {
    struct Case {
        std::string path;
        const char* rootComponent;
    } cases[] = {
        {GameResourceManager::blackSceneLoadingAnimPath, "SceneLoadingAnim"},
        {GameResourceManager::sceneLoadingAnimPath, "SceneLoadingAnim"},
        {GameResourceManager::mainSceneUIChangeAnimPath, "MainSceneUIChangeAnim"},
        {GameResourceManager::fakeLoadingAnimPath, "SliderAnim"},
        {DisplayDefine::LaunchPanel, "LaunchPanel"},
        {DisplayDefine::NoticePanel, "NoticePanel"},
    };
    for (const Case& c : cases) {
        // A fresh capture for each template ties every logged line to the path being loaded.
        LogCapture log;
        auto t = GameResourceManager::LoadTemplate(c.path);
        ASSERT_TRUE(t) << c.path;
        const TypeInfo* type = TypeRegistry::Find(c.rootComponent);
        ASSERT_NE(type, nullptr);
        bool found = false;
        // Searches the whole tree, so the component may sit on a child as well as on the root
        // object.
        t->Root()->ForEachInTree([&](SceneObject& o) { found = found || o.GetByType(*type); });
        EXPECT_TRUE(found) << c.path << " lacks " << c.rootComponent;
        EXPECT_TRUE(log.lines.empty()) << c.path << ": " << log.All();
    }
}

#include "../../Common/DisplayController/NavFixture.h"

TEST_F(StartUpTest, TheActiveStackIsTheTopDisplaysOwnStackOrTheRoot) {
    Start();
    Frames(2);
    // Loaded without the animated switch, so the display is on top at once and the next lines can
    // check it without running a frame.
    auto* top = Root()->LoadDisplay<navtest::RecDisplay>("Battle", false, nullptr, true);
    EXPECT_EQ(game->GetActiveScene(), top);
    EXPECT_EQ(game->GetActiveSceneNav(), Root());
    // A stack counts as the display's own when it sits below that display's object; from then on
    // it wins over the root.
    auto* own = scene->CreateObject("Nav", top->Owner())->Add<DisplayControllerNav>();
    EXPECT_EQ(game->GetActiveSceneNav(), own);
    Root()->Remove(top);
    // Takes the launch display off too, leaving the root stack empty for the fallback case.
    Root()->Remove(Root()->GetPeek());
    // Starts capturing only after the removals, so both errors counted below come from the single
    // GetActiveSceneNav call.
    LogCapture log;
    EXPECT_EQ(game->GetActiveSceneNav(), Root());
    EXPECT_EQ(log.Count(LogLevel::Error), 2); // "activeScene == null!" twice
    EXPECT_EQ(log.lines[0].text, "activeScene == null!");
}

TEST_F(StartUpTest, ASecondLoadDuringARootSwitchWaitsBehindTheRealCover) {
    Start();
    Seconds(0.5f); // the launch display is up, the black cover is the root's animation
    ASSERT_NE(Root()->UIChangeAnimation.Get(), nullptr);
    // The journal is shared by all recording displays, so entries left from before must go for the
    // exact comparison below.
    navtest::Journal().clear();
    auto* x = Root()->LoadDisplay<navtest::RecDisplay>("X", true, nullptr, true);
    Frames(3); // the cover is fading in
    auto* y = Root()->LoadDisplay<navtest::RecDisplay>("Y", true, nullptr, true);
    // Y has been created but waits: the stack's top stays X while X's switch is still running.
    EXPECT_EQ(Root()->GetPeek(), x);
    Seconds(3.f);
    const std::vector<std::string> hooks = navtest::Journal();
    // X finishes its whole load before it starts to hide, and Y is loaded before X is hidden and
    // deleted, so the stack is never left without a loaded display between the two.
    EXPECT_EQ(hooks,
              (std::vector<std::string>{"X.WillLoad", "X.DidLoad", "X.LoadedEnd", "X.WillHide", "Y.WillLoad",
                                        "Y.DidLoad", "X.DidHide", "X.Delete", "Y.LoadedEnd"}));
    EXPECT_EQ(Root()->GetPeek(), y);
    EXPECT_FALSE(Root()->switching());
}

// The splash ball hops up by its height and falls back to where the template put it, again and again, by
// moves of its own UI tween component; it goes with the launch panel.
TEST_F(StartUpTest, TheSplashBallBouncesByItsOwnTweens) {
    Start();
    Frames(3);
    auto* launch = Root()->FindDisplay<LaunchSceneDisplayController>();
    ASSERT_NE(launch, nullptr);
    ASSERT_NE(launch->panel(), nullptr);
    auto* ball = launch->panel()->Owner()->GetInDescendants<BouncingBall>();
    ASSERT_NE(ball, nullptr);
    EXPECT_NE(ball->Owner()->Get<UIAnim>(), nullptr);
    auto* rt = ball->Owner()->GetExact<RectTransform>();
    const float ground = ball->ground().y;
    // The extremes start far outside the possible range, so the first frame's position replaces
    // both.
    float lowest = 1e9f, highest = -1e9f;
    int landings = 0;
    bool up = false;
    for (int i = 0; i < 72; ++i) { // 1.2 s, within the splash
        Frames(1);
        const float y = rt->AnchoredPosition().y;
        EXPECT_EQ(rt->AnchoredPosition().x, ball->ground().x);
        lowest = std::min(lowest, y);
        highest = std::max(highest, y);
        // A landing counts only after the ball has passed 90 % of its height. Without this, the
        // frames spent on the ground at the start would count as landings; with a height of 100 it
        // arms above 90 and counts once the ball is less than 1 above the ground.
        if (y > ground + ball->height * 0.9f) {
            up = true;
            ASSERT_NE(ball->shadow.Get(), nullptr);
            EXPECT_LT(ball->shadow->GetTransform().LocalScale().x, 0.8f); // the shadow shrinks below it
        }
        if (up && y < ground + 1) {
            ++landings;
            up = false;
        }
    }
    // Positions are sampled once per frame, so the exact turning points can fall between two
    // samples; hence the tolerance.
    EXPECT_NEAR(lowest, ground, 0.5f);
    EXPECT_NEAR(highest, ground + ball->height, 0.5f);
    EXPECT_GE(landings, 1);
    EXPECT_GE(ball->hops(), 2);
    // Runs past the end of the splash. The first ball goes with the launch panel, so ball and rt
    // must not be used after this line.
    Seconds(2.f); // the fake loading screen's ball takes over
    ASSERT_NE(launch->fakeLoginLoadingAnim.Get(), nullptr);
    EXPECT_NE(launch->fakeLoginLoadingAnim->GetInDescendants<BouncingBall>(), nullptr);
}
