// The committed UI sprites drawn by the game's own renderer at half the reference size (540 x 960): a
// result-like screen of sky, sliced panel, tinted pill, icons and bold text. Pixels read back show that the
// sidecars slice, the white shapes take their tint and no edge has a dark fringe. With HOPPING_ART_SHOT=FILE
// set, the frame is also written to FILE for review.
#include <gtest/gtest.h>

#include "support/OffscreenGl.h"

#include <cstdlib>

#include "GameCommon/Common/View/UI/UITheme.h"
#include "engine/core/Scene.h"
#include "engine/platform/Device.h"
#include "engine/platform/HeadlessRunner.h"
#include "engine/render/Camera.h"
#include "engine/render/PngFile.h"
#include "engine/render/RenderWorld.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

constexpr int kUiLayer = 5;

struct SpriteDrawingTest : ::testing::Test {
    static constexpr int W = 540, H = 960; // half of 1080 x 1920
    OffscreenGl context;
    AssembledScene scene;
    SceneObject* root = nullptr;
    std::vector<uint8_t> px;

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(context.Open());
        scene.GetScreen().SetSize(W, H);
        SceneObject* cam = scene.CreateObject("cam");
        cam->GetTransform().SetPosition({0, 0, -10});
        Camera* camera = cam->Add<Camera>();
        camera->clearFlags = ClearFlags::SolidColor;
        camera->backgroundColor = {1, 0, 1, 1};
        root = scene.CreateObject("overlay");
        root->SetLayer(kUiLayer);
        root->Add<Canvas>();
        root->Add<CanvasScaler>();
    }
    void TearDown() override { context.Close(); }

    static std::shared_ptr<engine::Sprite> Load(const char* resPath) {
        auto s =
            engine::Sprite::Load(std::string(HOPPING_SOURCE_DIR "/assets/Resources/") + resPath + ".png");
        EXPECT_TRUE(s) << resPath;
        return s;
    }
    // An element centred at `centre` on the 1080 x 1920 reference canvas (origin bottom left).
    template <class G = Image> G* At(Vec2 centre, Vec2 size) {
        SceneObject* o = scene.CreateObject("e", root);
        o->SetLayer(kUiLayer);
        G* g = o->Add<G>();
        RectTransform* rt = o->GetExact<RectTransform>();
        rt->SetAnchors({0, 0}, {0, 0});
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(centre);
        return g;
    }
    Image* Put(const char* resPath, Vec2 centre, Vec2 size, Color tint = UITheme::Paper) {
        Image* i = At(centre, size);
        i->sprite = Load(resPath);
        i->color = tint;
        if (i->sprite && i->sprite->border.left > 0)
            i->type = ImageType::Sliced;
        return i;
    }
    void Draw() {
        scene.Frame(1.f / 60.f);
        const FrameDrawList& frame = RenderWorld::Of(scene).BuildFrame(scene, W, H);
        ASSERT_TRUE(context.gl->Capture(frame, px));
        if (const char* shot = std::getenv("HOPPING_ART_SHOT"))
            WritePng(shot, W, H, px);
    }
    // The screen pixel under a point of the reference canvas.
    const uint8_t* Pixel(float x, float y) const {
        const int sx = static_cast<int>(x / 2), sy = static_cast<int>(y / 2);
        return &px[(static_cast<size_t>(H - 1 - sy) * W + sx) * 4];
    }
    static void ExpectColour(const uint8_t* p, Color c, int tolerance, const char* what) {
        const float want[3] = {c.r, c.g, c.b};
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(p[k], want[k] * 255, tolerance)
                << what << ": " << int(p[0]) << "," << int(p[1]) << "," << int(p[2]);
    }
};

} // namespace

TEST_F(SpriteDrawingTest, ResultScreenOfTheCommittedSpritesDrawsCleanly) {
    using namespace UITheme::Sprites;
    Image* sky = Put(SkyGradient, {540, 960}, {1080, 1920});
    sky->type = ImageType::Simple;
    Put(Logo, {540, 1640}, {820, 250});
    // A panel 800 x 500 with its shadow 12 below: corners x 140..940, y 710..1210.
    Put(Panel, {540, 948}, {800, 500}, UITheme::Shade);
    Put(Panel, {540, 960}, {800, 500});
    Put(StarSlot, {380, 1060}, {144, 144});
    Put(Star, {380, 1060}, {144, 144});
    Put(StarSlot, {540, 1080}, {170, 170});
    Put(Star, {540, 1080}, {170, 170});
    Put(StarSlot, {700, 1060}, {144, 144});
    Text* label = At<Text>({540, 920}, {700, 100});
    label->font = Font::Named(UITheme::FontBold);
    label->fontSize = UITheme::NumberSize;
    label->alignment = TextAnchor::MiddleCenter;
    label->color = UITheme::Ink;
    label->text = "Level 3";
    // A coral button 600 x 140 (x 240..840, y 730..870) with its darker lip and the retry icon.
    Put(Pill, {540, 790}, {600, 140}, {0.8f, 0.42f, 0.34f, 1});
    Put(Pill, {540, 800}, {600, 140}, UITheme::Coral);
    Put(Retry, {540, 800}, {96, 96});
    // Secondary buttons and icon buttons over the sky.
    Put(PillSmall, {540, 560}, {420, 110}, UITheme::Sun);
    Put(Advert, {540, 560}, {80, 80});
    Put(Circle, {108, 1812}, {120, 120});
    Put(Gear, {108, 1812}, {84, 84});
    Put(Circle, {248, 1812}, {120, 120});
    Put(List, {248, 1812}, {84, 84});
    Put(Circle, {900, 1400}, {120, 120}); // alone on the sky, for its edge
    Put(Bar, {540, 300}, {700, 48});
    Put(Bar, {400, 300}, {420, 36}, UITheme::Leaf);
    ASSERT_NO_FATAL_FAILURE(Draw());

    // The sky runs from its top colour to its bottom colour.
    ExpectColour(Pixel(1000, 1918), UITheme::SkyTop, 4, "sky top");
    ExpectColour(Pixel(1000, 2), UITheme::SkyBottom, 4, "sky bottom");
    // The panel keeps its 40-unit round corners when sliced to 800 x 500: a point 16 in from its top-left
    // corner is inside, a point 4 in is outside (were it stretched, both would be outside).
    ExpectColour(Pixel(156, 1194), UITheme::Paper, 8, "just inside the panel's corner");
    EXPECT_LT(Pixel(144, 1206)[0], 200) << "the corner's outside shows the sky";
    ExpectColour(Pixel(180, 960), UITheme::Paper, 2, "the panel's middle is white");
    // The pill takes its tint.
    ExpectColour(Pixel(300, 800), UITheme::Coral, 3, "button");
    // The lone circle's edge blends from the sky to white with no darker fringe.
    const uint8_t* skyThere = Pixel(800, 1400);
    for (float x = 820; x <= 980; x += 2) {
        const uint8_t* p = Pixel(x, 1400);
        for (int k = 0; k < 3; ++k)
            EXPECT_GE(p[k] + 2, skyThere[k]) << "dark fringe at x " << x;
    }
    // The label is drawn in ink inside its rectangle.
    int inked = 0;
    for (float x = 260; x < 820; x += 2)
        for (float y = 880; y < 960; y += 2)
            inked += Pixel(x, y)[0] < 80;
    EXPECT_GT(inked, 200);
}
