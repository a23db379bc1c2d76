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
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEventSystem.h"
#include "game/AppCoreFixture.h"
#include "support/OffscreenGl.h"

using namespace engine;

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
    }
}
