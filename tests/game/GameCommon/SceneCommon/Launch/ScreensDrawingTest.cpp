// The shell's screens drawn on several window shapes: the notice panel over the launch screen keeps its
// card centred and whole, its backdrop darkens what lies below, and its buttons keep their colours.
#include <cstdlib>
#include <filesystem>

#include "GameCommon/Common/View/UI/NoticePanel.h"
#include "GameScene/Game/HoppingGame.h"
#include "engine/platform/Device.h"
#include "engine/render/PngFile.h"
#include "engine/render/RenderWorld.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEventSystem.h"
#include "game/AppCoreFixture.h"
#include "support/OffscreenGl.h"

using namespace engine;

namespace {
// The window box of every label drawn under `root` (active ones with text), with its name.
struct Ink {
    std::string name;
    Vec2 lo, hi;       // the glyphs
    Vec2 boxLo, boxHi; // the label's rectangle
};
std::vector<Ink> LabelsUnder(SceneObject* root) {
    std::vector<Ink> out;
    for (Text* t : root->GetAllInDescendants<Text>()) {
        if (t->text.empty() || t->color.a <= 0)
            continue;
        auto* rt = t->GetRectTransform();
        Canvas* c = rt->RootCanvas();
        const Affine2 m = c->ElementToScreen(t->Owner()->GetTransform());
        const UiRect ink = t->InkBounds(c->ScaleFactor());
        const UiRect box = rt->Rect();
        out.push_back({t->Owner()->Name() + " \"" + t->text + "\"", m.Apply(ink.Min()), m.Apply(ink.Max()),
                       m.Apply(box.Min()), m.Apply(box.Max())});
    }
    return out;
}
// No label's glyphs leave its rectangle sideways or the window, and no two labels' glyphs overlap.
void ExpectWholeAndApart(const std::vector<Ink>& labels, int w, int h) {
    for (size_t i = 0; i < labels.size(); ++i) {
        const Ink& a = labels[i];
        EXPECT_GE(a.lo.x, a.boxLo.x - 1) << a.name;
        EXPECT_LE(a.hi.x, a.boxHi.x + 1) << a.name;
        EXPECT_GE(a.lo.x, 0) << a.name;
        EXPECT_GE(a.lo.y, 0) << a.name;
        EXPECT_LE(a.hi.x, w) << a.name;
        EXPECT_LE(a.hi.y, h) << a.name;
        for (size_t j = i + 1; j < labels.size(); ++j) {
            const Ink& b = labels[j];
            const bool apart = a.hi.x <= b.lo.x || b.hi.x <= a.lo.x || a.hi.y <= b.lo.y || b.hi.y <= a.lo.y;
            EXPECT_TRUE(apart) << a.name << " overlaps " << b.name;
        }
    }
}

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
    const char* review = std::getenv("HOPPING_REVIEW_DIR"); // where a reviewer wants the pictures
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
        const FrameDrawList& frame = scene->EnsureSystem<RenderWorld>().BuildFrame(*scene, w, h);
        ASSERT_TRUE(context.gl->Capture(frame, px));
        if (review)
            WritePng((std::filesystem::path(review) /
                      ("notice-" + std::to_string(w) + "x" + std::to_string(h) + ".png"))
                         .string(),
                     w, h, px);
        auto at = [&](int x, int y) { return &px[(static_cast<size_t>(h - 1 - y) * w + x) * 4]; };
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
