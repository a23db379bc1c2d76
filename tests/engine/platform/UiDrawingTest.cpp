// The UI toolkit drawn by the OpenGL renderer through the module bridges: pixels read back from an offscreen
// frame, checked for what a player would see (placement under the canvas scaler, alpha, texture and text
// orientation, radial fill, camera canvases).
#include <gtest/gtest.h>

#include "support/OffscreenGl.h"

#include <SDL.h>

#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/platform/HeadlessRunner.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/RenderWorld.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEventSystem.h"

using namespace engine;

namespace {
constexpr int kUiLayer = 5;

// A 270 x 480 screen (a quarter of the 1080 x 1920 reference) with a camera clearing to red.
struct UiDrawingTest : ::testing::Test {
    static constexpr int W = 270, H = 480;
    OffscreenGl context;
    AssembledScene scene;
    Camera* camera = nullptr;
    std::vector<uint8_t> px;

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(context.Open());
        scene.GetScreen().SetSize(W, H);
        SceneObject* camObj = scene.CreateObject("cam");
        camObj->GetTransform().SetPosition({0, 0, -10});
        camera = camObj->Add<Camera>();
        camera->clearFlags = ClearFlags::SolidColor;
        camera->backgroundColor = {1, 0, 0, 1};
    }
    void TearDown() override { context.Close(); }

    Canvas* MakeCanvas(const char* name) {
        SceneObject* o = scene.CreateObject(name);
        o->SetLayer(kUiLayer);
        Canvas* c = o->Add<Canvas>();
        o->Add<CanvasScaler>();
        o->Add<GraphicRaycaster>();
        return c;
    }
    // An element of `size` canvas units centred on the anchor point `anchor` of the parent.
    template <class G = Image> G* Element(SceneObject* parent, Vec2 anchor, Vec2 size) {
        SceneObject* o = scene.CreateObject("e", parent);
        o->SetLayer(kUiLayer);
        G* g = o->Add<G>();
        RectTransform* rt = o->GetExact<RectTransform>();
        rt->SetAnchors(anchor, anchor);
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition({0, 0});
        return g;
    }
    void Draw() {
        scene.Frame(1.f / 60.f);
        const FrameDrawList& frame = RenderWorld::Of(scene).BuildFrame(scene, W, H);
        ASSERT_TRUE(context.gl->Capture(frame, px));
    }
    // The pixel at (x, y) with a bottom-left origin, as the UI counts.
    const uint8_t* At(int x, int y) const { return &px[(static_cast<size_t>(H - 1 - y) * W + x) * 4]; }
    static std::string Rgb(const uint8_t* p) {
        return std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]);
    }
};

std::shared_ptr<Sprite> TopGreenBottomBlue() {
    auto t = std::make_shared<Texture>();
    t->width = 1;
    t->height = 2;
    t->rgba = {0, 255, 0, 255, 0, 0, 255, 255}; // rows from the top
    t->smooth = false;
    return Sprite::FromTexture(t);
}
} // namespace

TEST_F(UiDrawingTest, OverlayElementsLandScaledWithAlphaAndTheRightWayUp) {
    SceneObject* root = MakeCanvas("overlay")->Owner();
    // Bottom-left quarter of the screen: half-transparent white over the red background.
    Image* veil = Element(root, {0, 0}, {0, 0});
    veil->GetRectTransform()->SetAnchors({0, 0}, {0.5f, 0.25f});
    veil->color = {1, 1, 1, 0.5f};
    // 400 canvas units = 100 pixels, at the centre of the screen.
    Element(root, {0.5f, 0.5f}, {400, 400})->sprite = TopGreenBottomBlue();
    // A yellow square filled radially from the top, clockwise, three quarters of the way round.
    Image* ring = Element(root, {0.5f, 0.85f}, {400, 400});
    ring->color = {1, 1, 0, 1};
    ring->type = ImageType::Filled;
    ring->fillMethod = FillMethod::Radial360;
    ring->fillOrigin = 2;
    ring->SetFillAmount(0.75f);
    Draw();

    const int cx = W / 2, cy = H / 2, ry = static_cast<int>(H * 0.85f);
    struct Case {
        const char* what;
        int x, y;
        uint8_t r, g, b;
    } cases[] = {
        {"veil", 30, 30, 255, 128, 128},
        {"right of the veil", W / 2 + 10, 30, 255, 0, 0},
        {"above the veil", 30, H / 4 + 10, 255, 0, 0},
        {"picture top", cx, cy + 25, 0, 255, 0},
        {"picture bottom", cx, cy - 25, 0, 0, 255},
        {"left of the picture (100 px wide)", cx - 55, cy, 255, 0, 0},
        {"ring upper right", cx + 25, ry + 25, 255, 255, 0},
        {"ring lower right", cx + 25, ry - 25, 255, 255, 0},
        {"ring lower left", cx - 25, ry - 25, 255, 255, 0},
        {"ring upper left, not reached", cx - 25, ry + 25, 255, 0, 0},
    };
    for (const Case& c : cases) {
        const uint8_t* p = At(c.x, c.y);
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(p[k], (&c.r)[k], 2) << c.what << ": " << Rgb(p);
    }
}

TEST_F(UiDrawingTest, TextIsUprightInsideItsRectangle) {
    camera->backgroundColor = {0, 0, 0, 1};
    SceneObject* root = MakeCanvas("overlay")->Owner();
    Text* t = Element<Text>(root, {0.5f, 0.5f}, {400, 400});
    t->text = "T";
    t->fontSize = 320; // 80 pixels
    t->alignment = TextAnchor::UpperCenter;
    Draw();
    // Lit pixels per row inside the text's 100 x 100 pixel rectangle.
    const int x0 = W / 2 - 50, y0 = H / 2 - 50;
    int top = -1, bottom = -1, outside = 0;
    std::vector<int> lit(100, 0);
    for (int y = y0 - 20; y < y0 + 120; ++y)
        for (int x = x0 - 20; x < x0 + 120; ++x) {
            if (At(x, y)[1] < 128)
                continue;
            if (x < x0 || x >= x0 + 100 || y < y0 || y >= y0 + 100) {
                ++outside;
                continue;
            }
            ++lit[y - y0];
            top = std::max(top, y - y0);
            bottom = bottom < 0 ? y - y0 : bottom;
        }
    ASSERT_GE(top, 0) << "no text drawn";
    EXPECT_EQ(outside, 0);
    EXPECT_GT(top, 80) << "upper-aligned text starts near the top";
    // The bar of the T is at its top: its rows are several times wider than the stem's.
    EXPECT_GT(lit[top - 2], 3 * lit[bottom + 2]) << "top " << lit[top - 2] << " bottom " << lit[bottom + 2];
}

TEST_F(UiDrawingTest, CameraCanvasIsDrawnByItsCameraWhereItsWorldCornersProject) {
    camera->cullingMask = ~Layers::MaskOf(kUiLayer);
    SceneObject* camObj = scene.CreateObject("ui cam");
    camObj->GetTransform().SetPosition({0, 50, 0});
    Camera* uiCam = camObj->Add<Camera>();
    uiCam->orthographic = true;
    uiCam->depth = 1;
    uiCam->clearFlags = ClearFlags::DepthOnly;
    uiCam->cullingMask = Layers::MaskOf(kUiLayer);
    Canvas* canvas = MakeCanvas("camera canvas");
    canvas->SetRenderMode(CanvasRenderMode::ScreenSpaceCamera);
    canvas->SetWorldCamera(uiCam);
    canvas->SetPlaneDistance(10);
    Image* img = Element(canvas->Owner(), {0.25f, 0.75f}, {200, 200}); // 50 x 50 pixels
    img->color = {0, 1, 0, 1};
    const float ex = W * 0.25f, ey = H * 0.75f;

    struct Case {
        const char* what;
        int uiMask;
        bool enabled;
        bool drawn;
    } cases[] = {
        {"drawn by its camera", Layers::MaskOf(kUiLayer), true, true},
        {"camera skips the UI layer", 1, true, false},
        {"camera off", Layers::MaskOf(kUiLayer), false, false},
    };
    for (const Case& c : cases) {
        uiCam->cullingMask = c.uiMask;
        uiCam->SetEnabled(c.enabled);
        Draw();
        EXPECT_EQ(At(70, 360)[1], c.drawn ? 255 : 0) << c.what;
        EXPECT_EQ(At(70, 360)[0], c.drawn ? 0 : 255) << c.what;
        EXPECT_EQ(At(70 + 30, 360)[1], 0) << c.what;
    }

    // Where it is drawn, its world corners project through the camera, and the pointer finds it.
    uiCam->cullingMask = Layers::MaskOf(kUiLayer);
    uiCam->SetEnabled(true);
    Draw();
    Vec3 corners[4];
    img->GetRectTransform()->GetWorldCorners(corners);
    const Vec3 bl = uiCam->WorldToScreenPoint(corners[0]), tr = uiCam->WorldToScreenPoint(corners[2]);
    EXPECT_NEAR(bl.x, ex - 25, 0.05f);
    EXPECT_NEAR(bl.y, ey - 25, 0.05f);
    EXPECT_NEAR(tr.x, ex + 25, 0.05f);
    EXPECT_NEAR(tr.y, ey + 25, 0.05f);
    EXPECT_NEAR(bl.z, 10, 1e-3f);
    EXPECT_EQ(UiEventSystem::Of(scene).Raycast({ex, ey}).graphic, img);
}
