// The battle screens drawn through the real renderer on a small desktop window, a tall phone and a tablet:
// the HUD waiting for the start and in play, the win and loss results, the level list, the settings and a
// notice.
// Every label stays whole inside its box and the window and clear of the others; the panels' faces lie
// wholly on screen.
#include "GameCommon/Common/View/UI/NoticePanel.h"
#include "GameCommon/Common/View/UI/Words.h"
#include "GameCommon/SceneCommon/Battle/BattleSceneUI/SettingUI.h"
#include "GameCommon/SceneCommon/Battle/MapList/MapListItem.h"
#include "GameCommon/SceneCommon/Battle/MapList/MapListPanel.h"
#include "GameCommon/SceneCommon/Result/ResultSceneUI.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEventSystem.h"
#include "support/OffscreenGl.h"
#include "support/ScreenCheck.h"
#include "tests/game/GameScene/Screens/BattleScreensFixture.h"

namespace screens_test {

namespace {
using screen_check::ExpectWholeAndApart;
using screen_check::LabelsUnder;

struct BattleScreensDrawingTest : BattleScreensTest {
    OffscreenGl context;
    int w = 540, h = 960;
    void SetUp() override {
        BattleScreensTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(context.Open());
    }
    void TearDown() override {
        BattleScreensTest::TearDown();
        context.Close();
    }
    // Draws the frame as `name` and checks the labels under `root`.
    // A scrolling list checks only the labels whose box is wholly in the window: the rest are scrolled off.
    void Check(const std::string& screen, engine::SceneObject* root, bool scrolls = false) {
        const std::string name = screen + "-" + Words::Code(Words::Current());
        SCOPED_TRACE(name);
        ASSERT_NE(root, nullptr);
        engine::UiEventSystem::Of(Scene()).LayoutAll();
        std::vector<uint8_t> px;
        ASSERT_NO_FATAL_FAILURE(screen_check::Draw(context, Scene(), w, h, name, px));

        std::vector<screen_check::Ink> labels = LabelsUnder(root);
        if (scrolls)
            std::erase_if(labels, [&](const screen_check::Ink& l) {
                return std::min(l.boxLo.y, l.boxHi.y) < 0 || std::max(l.boxLo.y, l.boxHi.y) > h;
            });
        EXPECT_FALSE(labels.empty());
        ExpectWholeAndApart(labels, w, h);
        screen_check::ExpectInkDrawn(labels, px, w, h);
        // One scale for the whole screen: a panel's canvas is scaled as the HUD's below it.
        auto* rt = root->GetExact<engine::RectTransform>();
        ASSERT_NE(rt, nullptr);
        EXPECT_FLOAT_EQ(rt->RootCanvas()->ScaleFactor(),
                        Hud()->Owner()->GetExact<engine::RectTransform>()->RootCanvas()->ScaleFactor());
    }
    // The window box of a panel's element, which must lie wholly inside the window.
    void ExpectOnScreen(engine::SceneObject* o) {
        ASSERT_NE(o, nullptr);
        auto* rt = o->GetExact<engine::RectTransform>();
        ASSERT_NE(rt, nullptr) << o->Name();
        const engine::Affine2 m = rt->RootCanvas()->ElementToScreen(o->GetTransform());
        const engine::UiRect r = rt->Rect();
        const engine::Vec2 lo = m.Apply(r.Min()), hi = m.Apply(r.Max());
        EXPECT_GE(std::min(lo.x, hi.x), -1) << o->Name();
        EXPECT_GE(std::min(lo.y, hi.y), -1) << o->Name();
        EXPECT_LE(std::max(lo.x, hi.x), w + 1) << o->Name();
        EXPECT_LE(std::max(lo.y, hi.y), h + 1) << o->Name();
    }
    void Open(engine::SceneObject* button) {
        Tap(button);
        Seconds(0.8); // the panel's fade and slide
    }
};
} // namespace

// In each language the game speaks: the Chinese words are of other widths than the English ones.
TEST_F(BattleScreensDrawingTest, EveryBattleScreenIsWholeOnEveryWindowShape) {
    struct Restore {
        ~Restore() { Words::SetCurrent(Language::English); }
    } restore;
    const std::pair<int, int> sizes[] = {{540, 960}, {1080, 2340}, {1536, 2048}};
    bool first = true;
    for (Language language : {Language::English, Language::Chinese})
        for (auto [width, height] : sizes) {
            Words::SetCurrent(language);
            w = width;
            h = height;
            const std::string shape =
                std::to_string(w) + "x" + std::to_string(h) + "-" + Words::Code(language);
            SCOPED_TRACE(shape);
            if (!first)
                Relaunch();
            first = false;
            Scene().GetScreen().SetSize(w, h);
            ASSERT_NO_FATAL_FAILURE(Launch(1));
            Seconds(0.5);
            Check("hud-waiting", Hud()->Owner());

            Open(Named(Hud()->Owner(), "SettingBtn"));
            SettingUI* settings = Scene().Find<SettingUI>();
            ASSERT_NE(settings, nullptr);
            Check("settings", settings->Owner());
            Open(Named(settings->Owner(), "CloseBtn"));

            Open(Named(Hud()->Owner(), "LevelListBtn"));
            MapListPanel* list = Scene().Find<MapListPanel>();
            ASSERT_NE(list, nullptr);
            Check("level-list", list->Owner(), true);
            ExpectOnScreen(Named(list->Owner(), "BackBtn"));
            for (int i = 0; i < 8; ++i) // the first two rows
                ExpectOnScreen(list->itemList()[i]->Owner());
            Open(Named(list->Owner(), "BackBtn"));

            // A hold starts play; the HUD in play with its progress bar and segment icons, the swing held.
            Down(Centre());
            Seconds(1.2);
            ASSERT_TRUE(Controller()->GameStarted());
            Check("hud-playing", Hud()->Owner());
            Up(Centre());
            HoppingBattleController* played = Controller();
            Game::Instance()->LoadCurLevelGame();
            ASSERT_TRUE(WaitForLevel(1, played));

            Display()->GotoResultScene(BattleResult{1, 25, true, 2});
            ASSERT_TRUE(PlayUntil([&] { return Scene().Find<ResultSceneUI>() != nullptr; }, 2));
            Seconds(1.5); // the stars pop and the coins count up
            ResultSceneUI* win = Scene().Find<ResultSceneUI>();
            Check("result-win", win->Owner());
            ExpectOnScreen(win->nextBtn.Get());
            Open(Named(win->Owner(), "AgainBtn"));
            ASSERT_TRUE(
                PlayUntil([&] { return !Scene().Find<ResultSceneUI>() && Hud() && TouchSurfaceUp(); }, 6));

            Display()->GotoResultScene(BattleResult{1, 0, false, 0});
            ASSERT_TRUE(PlayUntil([&] { return Scene().Find<ResultSceneUI>() != nullptr; }, 2));
            Seconds(1.5);
            ResultSceneUI* loss = Scene().Find<ResultSceneUI>();
            Check("result-loss", loss->Owner());
            ExpectOnScreen(Named(loss->Owner(), "RetryBtn"));

            // The notice with its two buttons over everything.
            NoticePanel* notice = Game::Instance()->ShowNoticePanelWithTwoBtn(
                Words::Format("notice.unplayable", "6"), nullptr, nullptr);
            ASSERT_NE(notice, nullptr);
            Seconds(0.8);
            Check("notice", notice->Owner());
            ExpectOnScreen(Named(notice->Owner(), "Cancel"));
        }
}

} // namespace screens_test
