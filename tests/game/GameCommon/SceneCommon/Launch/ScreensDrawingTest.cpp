// The shell's screens drawn on several window shapes: the notice panel over the launch screen keeps its
// card centred and whole, its backdrop darkens what lies below, and its buttons keep their colours.
#include "GameCommon/Common/View/UI/NoticePanel.h"
#include "GameScene/Game/HoppingGame.h"
#include "engine/platform/Device.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEventSystem.h"
#include "game/AppCoreFixture.h"
#include "support/OffscreenGl.h"
#include "support/ScreenCheck.h"

using namespace engine;
using namespace screen_check;

namespace {
struct ScreensDrawingTest : AppCoreFixture {
    OffscreenGl context;
    void SetUp() override {
        AppCoreFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(context.Open());
        Game::SetEnterBattleHandler(
            [](const BattleData&, bool) -> BattleSceneDisplayController* { return nullptr; });
    }
    void TearDown() override {
        context.Close();
        AppCoreFixture::TearDown();
    }
};
} // namespace

TEST_F(ScreensDrawingTest, NoticeOverTheLaunchScreenOnEveryWindowShape) {
    const std::pair<int, int> sizes[] = {{540, 960}, {1080, 2340}, {1536, 2048}, {1920, 1080}};
    for (auto [w, h] : sizes) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        Relaunch();
        scene->GetScreen().SetSize(w, h);
        HoppingGame* game = HoppingGame::CreateInScene(*scene);
        for (int i = 0; i < 30; ++i)
            scene->Frame(1.f / 60.f);
        NoticePanel* p =
            game->ShowNoticePanelWithTwoBtn("Leave this level? Progress on it is lost.", nullptr, nullptr);
        ASSERT_NE(p, nullptr);
        for (int i = 0; i < 30; ++i)
            scene->Frame(1.f / 60.f);
        std::vector<uint8_t> px;
        ASSERT_NO_FATAL_FAILURE(Draw(context, *scene, w, h, "notice", px));
        auto at = [&](int x, int y) { return PixelAt(px, w, h, x, y); };
        // The card's face is white at the centre of the screen.
        const uint8_t* centre = at(w / 2, h / 2);
        EXPECT_GT(centre[0], 240);
        EXPECT_GT(centre[1], 240);
        EXPECT_GT(centre[2], 240);
        // The backdrop darkens the sky in a corner (the sky alone is bright blue).
        const uint8_t* corner = at(4, h - 4);
        EXPECT_LT(corner[2], 140);
        // The whole card is on screen: its corners lie inside the window.
        UiEventSystem::Of(*scene).LayoutAll();
        SceneObject* face = &p->widgetsParent()->FindChild("Face")->Owner();
        auto* rt = face->GetExact<RectTransform>();
        const Affine2 m = rt->RootCanvas()->ElementToScreen(face->GetTransform());
        const UiRect r = rt->Rect();
        const Vec2 lo = m.Apply({r.x, r.y}), hi = m.Apply({r.x + r.width, r.y + r.height});
        EXPECT_GE(lo.x, 0);
        EXPECT_GE(lo.y, 0);
        EXPECT_LE(hi.x, w);
        EXPECT_LE(hi.y, h);
        // Every label of the card and the launch screen below it is whole, and none runs into another.
        std::vector<Ink> card = LabelsUnder(p->Owner());
        EXPECT_EQ(card.size(), 4u); // title, message, cancel and confirm (the one-button row is hidden)
        ExpectWholeAndApart(card, w, h);
        ExpectWholeAndApart(LabelsUnder(scene->FindObject("LaunchPanel")), w, h);
    }
}

// Turning the window (a phone rotated, a desktop window resized) chooses the canvases' match again, so the
// card still fits and its labels stay whole.
TEST_F(ScreensDrawingTest, ResizingTheWindowMatchesThePanelsAgain) {
    scene->GetScreen().SetSize(1080, 2340);
    HoppingGame* game = HoppingGame::CreateInScene(*scene);
    for (int i = 0; i < 30; ++i)
        scene->Frame(1.f / 60.f);
    NoticePanel* p = game->ShowNoticePanelWithTwoBtn("Leave this level?", nullptr, nullptr);
    ASSERT_NE(p, nullptr);
    for (int i = 0; i < 30; ++i)
        scene->Frame(1.f / 60.f);
    auto* scaler = p->Owner()->Get<CanvasScaler>();
    ASSERT_NE(scaler, nullptr);
    EXPECT_EQ(scaler->matchWidthOrHeight, 0);
    for (auto [w, h, match] :
         {std::tuple{1920, 1080, 1.f}, std::tuple{1536, 2048, 1.f}, std::tuple{1080, 2340, 0.f}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        scene->GetScreen().SetSize(w, h);
        scene->Frame(1.f / 60.f);
        EXPECT_EQ(scaler->matchWidthOrHeight, match);
        UiEventSystem::Of(*scene).LayoutAll();
        ExpectWholeAndApart(LabelsUnder(p->Owner()), w, h);
        SceneObject* launch = scene->FindObject("LaunchPanel");
        ASSERT_NE(launch, nullptr);
        EXPECT_EQ(launch->Get<CanvasScaler>()->matchWidthOrHeight, match);
    }
}
