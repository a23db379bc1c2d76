/*
 * Checks how canvas scaling and anchored rectangles turn into sizes and positions. The scaler test
 * works on a bare CanvasScaler and needs no scene; the others run on UiFixture, whose canvas
 * starts on a 1080 x 1920 screen at scale 1. They set anchors, pivot, size delta and anchored
 * position, or write a world position, then read the other side of the conversion. Frame() lets a
 * screen or render mode change reach the canvas, while several tests read straight after a setter
 * and so require the conversion not to wait for a frame.
 */
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiFixture.h"

using namespace uitest;

namespace {
struct ScalerCase {
    int w, h;
    UiScaleMode mode;
    float match;
    float expected;
};
} // namespace

TEST(CanvasScalerTest, ScaleFactorForScreenAndMatch) {
    // Expected values are the screen size over 1080 x 1920: match 0 takes the width ratio, match 1
    // the height ratio. For 1080 x 1080 these are 1 and 0.5625, and halfway in log space is sqrt(1
    // * 0.5625) = 0.75, where a linear blend would give 0.78125.
    const ScalerCase cases[] = {
        {1080, 1920, UiScaleMode::ScaleWithScreenSize, 0, 1},
        {540, 960, UiScaleMode::ScaleWithScreenSize, 0, 0.5f},
        {540, 960, UiScaleMode::ScaleWithScreenSize, 1, 0.5f},
        {1080, 1080, UiScaleMode::ScaleWithScreenSize, 0, 1},
        {1080, 1080, UiScaleMode::ScaleWithScreenSize, 1, 0.5625f},
        {1080, 1080, UiScaleMode::ScaleWithScreenSize, 0.5f, 0.75f}, // blended in log space
        {2160, 1920, UiScaleMode::ScaleWithScreenSize, 0, 2},
        {2160, 1920, UiScaleMode::ScaleWithScreenSize, 1, 1},
        {800, 600, UiScaleMode::ConstantPixelSize, 0, 2},
    };
    for (const ScalerCase& c : cases) {
        CanvasScaler s;
        s.uiScaleMode = c.mode;
        s.matchWidthOrHeight = c.match;
        // Set for every row but expected back only from the ConstantPixelSize one, whatever its
        // screen; the first row expects 1 and would fail if this value leaked into the other mode.
        s.scaleFactor = 2;
        EXPECT_NEAR(s.ComputeScaleFactor(c.w, c.h), c.expected, 1e-4f)
            << c.w << "x" << c.h << " match " << c.match;
    }
}

TEST_F(UiFixture, CanvasSpansTheScreenInReferenceUnits) {
    scene.GetScreen().SetSize(540, 960);
    Frame();
    // Width and height ratios are both 0.5, so the canvas measures 540 / 0.5 by 960 / 0.5 units
    // and layouts see the same space as at full size.
    UiRect r = canvas->CanvasRect();
    EXPECT_FLOAT_EQ(r.width, 1080);
    EXPECT_FLOAT_EQ(r.height, 1920);
    // An overlay canvas puts world positions in window pixels.
    EXPECT_EQ(canvas->GetTransform().Position(), (Vec3{270, 480, 0}));
    EXPECT_EQ(canvas->GetTransform().LossyScale(), (Vec3{0.5f, 0.5f, 0.5f}));
}

namespace {
struct AnchorCase {
    Vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
    // The local position is measured from the parent's centre, not from the anchor.
    Vec2 expectedLocal, expectedSize;
};
} // namespace

TEST_F(UiFixture, AnchorsPivotAndSizeDeltaPlaceTheRectangle) {
    Image* parent = MakeElement("parent", canvas->Owner(), {0, 0}, {400, 200});
    // The parent spans -200..200 by -100..100. Anchors at its low corner put (5, 5) at (-195,
    // -95). Stretched anchors add the size delta to the parent's size, so -20 gives 380 x 180. In
    // the last row the anchors span only x, and pivot 0 picks the left end of that span, hence x =
    // -200 and width 400 + 0.
    const AnchorCase cases[] = {
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 20}, {50, 60}, {10, 20}, {50, 60}},
        {{0, 0}, {0, 0}, {0, 0}, {5, 5}, {10, 10}, {-195, -95}, {10, 10}},
        {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}, {0, 0}, {380, 180}},
        {{1, 1}, {1, 1}, {1, 1}, {-10, -10}, {30, 30}, {190, 90}, {30, 30}},
        {{0, 0.5f}, {1, 0.5f}, {0, 0.5f}, {0, 0}, {0, 30}, {-200, 0}, {400, 30}},
    };
    for (const AnchorCase& c : cases) {
        Image* child = MakeElement("child", parent->Owner(), {0, 0}, {0, 0});
        RectTransform* rt = child->GetRectTransform();
        rt->SetAnchors(c.anchorMin, c.anchorMax);
        rt->SetPivot(c.pivot);
        rt->SetSizeDelta(c.sizeDelta);
        rt->SetAnchoredPosition(c.position);
        Vec3 local = rt->GetTransform().LocalPosition();
        EXPECT_EQ((Vec2{local.x, local.y}), c.expectedLocal)
            << "case local " << c.expectedLocal.x << "," << c.expectedLocal.y;
        EXPECT_EQ(rt->Size(), c.expectedSize);
        EXPECT_EQ(rt->AnchoredPosition(), c.position);
        scene.DestroyNow(child->Owner());
    }
}

namespace {
struct EdgeCase {
    RectTransform::Edge edge;
    float expectedMin; // the rectangle's low edge on that axis, in the parent's space
};
} // namespace

TEST_F(UiFixture, InsetAndSizeFromParentEdge) {
    Image* parent = MakeElement("parent", canvas->Owner(), {0, 0}, {400, 200});
    const EdgeCase cases[] = {
        {RectTransform::Edge::Left, -200 + 10},
        {RectTransform::Edge::Right, 200 - 10 - 100},
        {RectTransform::Edge::Bottom, -100 + 10},
        {RectTransform::Edge::Top, 100 - 10 - 100},
    };
    for (const EdgeCase& c : cases) {
        RectTransform* rt = MakeElement("child", parent->Owner(), {0, 0}, {0, 0})->GetRectTransform();
        // Off centre and different per axis, so that a formula assuming a centred pivot, or
        // swapping the axes, misses the expected edge.
        rt->SetPivot({0.3f, 0.7f});
        rt->SetInsetAndSizeFromParentEdge(c.edge, 10, 100);
        const bool horizontal = c.edge == RectTransform::Edge::Left || c.edge == RectTransform::Edge::Right;
        Vec3 local = rt->GetTransform().LocalPosition();
        UiRect r = rt->Rect();
        // Rect() is relative to the pivot, so adding the local position moves it into the parent's
        // space. For Left the pivot lies at -190 + 0.3 * 100 = -160 and r.x is -30, which gives
        // -190.
        EXPECT_NEAR(horizontal ? local.x + r.x : local.y + r.y, c.expectedMin, 1e-3f);
        EXPECT_NEAR(horizontal ? r.width : r.height, 100, 1e-3f);
        scene.DestroyNow(rt->Owner());
    }
}

TEST_F(UiFixture, StretchAllFillsTheParent) {
    Image* parent = MakeElement("parent", canvas->Owner(), {30, 40}, {400, 200});
    RectTransform* rt = MakeElement("child", parent->Owner(), {77, 88}, {5, 5})->GetRectTransform();
    // Two zero insets with zero size clear the old offset (77, 88) and size (5, 5) on both axes.
    // Stretching the anchors afterwards then adds nothing to the parent's 400 x 200.
    rt->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Left, 0, 0);
    rt->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 0, 0);
    rt->SetAnchors({0, 0}, {1, 1});
    EXPECT_EQ(rt->Size(), (Vec2{400, 200}));
    EXPECT_EQ(rt->AnchoredPosition(), (Vec2{0, 0}));
    EXPECT_EQ(rt->GetTransform().Position(), parent->GetTransform().Position());
}

TEST_F(UiFixture, WorldPositionWriteIsReadBackAsAnchoredPosition) {
    scene.GetScreen().SetSize(540, 960);
    Frame();
    RectTransform* rt = MakeElement("w", canvas->Owner(), {0, 0}, {10, 10})->GetRectTransform();
    rt->GetTransform().SetPosition({100, 200, 0});
    // The canvas centre is at pixel (270, 480) and one unit is half a pixel, so this is (-340,
    // -560).
    EXPECT_EQ(rt->AnchoredPosition(), (Vec2{(100 - 270) / 0.5f, (200 - 480) / 0.5f}));
    Vec3 a = rt->AnchoredPosition3D();
    // Writes back the x and y just read with a new depth; after a frame the world x and y must not
    // have drifted.
    rt->SetAnchoredPosition3D({a.x, a.y, 10});
    Frame();
    Vec3 world = rt->GetTransform().Position();
    EXPECT_NEAR(world.x, 100, 1e-3f);
    EXPECT_NEAR(world.y, 200, 1e-3f);
    EXPECT_NEAR(rt->AnchoredPosition3D().z, 10, 1e-5f);
}

TEST_F(UiFixture, ScreenChangeKeepsAnchoredPositions) {
    RectTransform* rt = MakeElement("corner", canvas->Owner(), {0, 0}, {20, 20})->GetRectTransform();
    rt->SetAnchors({1, 1}, {1, 1});
    rt->SetAnchoredPosition({-50, -50});
    Frame();
    // At scale 1 the top right corner is (1080, 1920), and 50 units inward are 50 pixels.
    EXPECT_EQ(rt->GetTransform().Position(), (Vec3{1030, 1870, 0}));
    scene.GetScreen().SetSize(1080, 2400); // taller: the width still matches, the top corner moves up
    Frame();
    EXPECT_EQ(rt->GetTransform().Position(), (Vec3{1030, 2350, 0}));
    EXPECT_EQ(rt->AnchoredPosition(), (Vec2{-50, -50}));
}

TEST_F(UiFixture, ClonedElementKeepsItsLayout) {
    Image* original = MakeElement("orig", canvas->Owner(), {120, -40}, {60, 30});
    original->GetTransform().SetPosition({700, 900, 0}); // an outside move not yet laid out
    SceneObject* copy = scene.Clone(*original->Owner(), canvas->Owner());
    RectTransform* rt = copy->GetExact<RectTransform>();
    // The copy must start from the moved place, not from the stale (120, -40), though no frame ran
    // between the move and the clone.
    EXPECT_EQ(rt->AnchoredPosition(), (Vec2{700 - 540, 900 - 960}));
    EXPECT_EQ(rt->SizeDelta(), (Vec2{60, 30}));
}

TEST_F(UiFixture, CameraCanvasLiesInTheCameraView) {
    // An orthographic camera looking along +z whose view is 10 world units tall.
    SceneObject* camObject = scene.CreateObject("UICamera");
    camObject->GetTransform().SetPosition({0, 0, -10});
    Camera* cam = camObject->Add<Camera>();
    cam->orthographic = true;
    cam->orthographicSize = 5;
    canvas->SetRenderMode(CanvasRenderMode::ScreenSpaceCamera);
    canvas->SetWorldCamera(cam);
    canvas->SetPlaneDistance(100);
    RectTransform* rt = MakeElement("e", canvas->Owner(), {0, 0}, {10, 10})->GetRectTransform();
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetAnchoredPosition({0, 0});
    Frame();
    // World units per canvas unit: the view's height of 10 spread over 1920 units. The lower left
    // corner is therefore at (-2.8125, -5), and the plane at z = -10 + 100 = 90.
    const float wpp = 10.f / 1920.f;
    Vec3 p = rt->GetTransform().Position();
    EXPECT_NEAR(p.x, -540 * wpp, 1e-4f);
    EXPECT_NEAR(p.y, -960 * wpp, 1e-4f);
    EXPECT_NEAR(p.z, 90, 1e-4f);
    // A world point of the camera's view maps back to the anchored position of that pixel.
    rt->GetTransform().SetPosition({0, 0, 90});
    // The anchors are at the lower left corner, so the centre of the view reads as half the canvas
    // size.
    EXPECT_NEAR(rt->AnchoredPosition().x, 540, 1e-2f);
    EXPECT_NEAR(rt->AnchoredPosition().y, 960, 1e-2f);
}
