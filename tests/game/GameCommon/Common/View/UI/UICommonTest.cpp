/*
 * Checks the base classes for UI panels: the cameras and canvases a UICommon panel creates for
 * itself, its fades, its sorting order, and the separate show and hide fades of AlphaShowHideUI.
 * Panels are assembled while inactive and then activated, because activation runs the hooks that
 * read the configuration. The fades work on the alphas of the elements under the panel and return
 * each to its own original value. Frames and Seconds from the fixture drive them.
 */
#include <gtest/gtest.h>

#include "../../DisplayController/NavFixture.h"
#include "GameCommon/Common/View/UI/AlphaShowHideUI.h"
#include "GameCommon/Common/View/UI/UICommon.h"
#include "GameCommon/Common/View/UI/UIUtility.h"
#include "engine/core/Layers.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {
// Counts the end-of-fade hooks, so tests can tell that each fade finished exactly once.
class TestPanel : public UICommon {
    HOP_COMPONENT(TestPanel, UICommon)
  public:
    int fadedIn = 0, fadedOut = 0;

  protected:
    void OnFadeInAimEnd() override { ++fadedIn; }
    void OnFadeOutAimEnd() override { ++fadedOut; }
};
HOP_REGISTER(TestPanel)

class TestShowHide : public AlphaShowHideUI {
    HOP_COMPONENT(TestShowHide, AlphaShowHideUI)
};
HOP_REGISTER(TestShowHide)

struct UICommonTest : navtest::NavFixture {
    // Both pointers refer to the parts of the panel made last; another MakePanel call overwrites
    // them.
    Image* half = nullptr;
    Text* label = nullptr;
    // A panel with an image of alpha 0.5 and a label; `configure` runs before its creation hooks.
    template <class F> TestPanel* MakePanel(F configure, SceneObject* parent = nullptr) {
        SceneObject* o = scene.CreateObject("Panel", parent);
        // The object stays inactive while its parts and settings are added. If it were active, the
        // creation hooks would run at Add, before configure had set anything.
        o->SetActive(false);
        o->Add<RectTransform>();
        half = scene.CreateObject("half", o)->Add<Image>();
        half->color.a = 0.5f;
        label = scene.CreateObject("label", o)->Add<Text>();
        auto* p = o->Add<TestPanel>();
        configure(*p);
        o->SetActive(true);
        return p;
    }
};
} // namespace

TEST_F(UICommonTest, TheFirstPanelMakesTheSharedUICameraAndACameraCanvas) {
    TestPanel* p = MakePanel([](TestPanel&) {});
    SceneObject* camObj = scene.FindObject("UICamera");
    ASSERT_NE(camObj, nullptr);
    Camera* cam = camObj->Get<Camera>();
    EXPECT_TRUE(cam->orthographic);
    EXPECT_EQ(cam->orthographicSize, 1080.f);
    // The camera sits over the middle of the 1080x1920 reference area, at half its width and half
    // its height.
    EXPECT_EQ(camObj->GetTransform().Position(), Vec3(540, 960, 10));
    EXPECT_EQ(cam->depth, 5.f);
    EXPECT_EQ(cam->cullingMask, Layers::GetMask({"UI"}));
    // Clearing only the depth keeps the picture drawn by cameras of lower depth visible behind the
    // UI.
    EXPECT_EQ(cam->clearFlags, ClearFlags::DepthOnly);
    Canvas* c = p->canvas();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->RenderMode(), CanvasRenderMode::ScreenSpaceCamera);
    EXPECT_EQ(c->WorldCamera(), cam);
    EXPECT_EQ(p->Owner()->Layer(), Layers::NameToLayer("UI"));
    auto* scaler = p->Owner()->Get<CanvasScaler>();
    ASSERT_NE(scaler, nullptr);
    EXPECT_EQ(scaler->referenceResolution, Vec2(1080, 1920));
    EXPECT_NE(p->Owner()->Get<GraphicRaycaster>(), nullptr);
    // The second panel finds the existing camera and uses it instead of adding another.
    MakePanel([](TestPanel&) {});
    EXPECT_EQ(scene.FindAll<Camera>().size(), 1u); // shared
}

TEST_F(UICommonTest, FadesInToEachElementsTemplateAlphaWithItsBackdrop) {
    TestPanel* p = MakePanel([](TestPanel& p) { p.showBlack = true; });
    SceneObject* black = p->blackBG();
    ASSERT_NE(black, nullptr);
    // As the first sibling the backdrop is drawn before the panel's other children and so lies
    // behind them.
    EXPECT_EQ(black->GetTransform().SiblingIndex(), 0);
    EXPECT_EQ(black->GetExact<RectTransform>()->AnchorMax(), Vec2(1, 1));
    Frames(1); // first frame: alphas captured, all set to 0
    EXPECT_EQ(half->color.a, 0.f);
    EXPECT_EQ(black->Get<Image>()->color.a, 0.f);
    Seconds(0.3f);
    // The fade ends at the alpha captured from each element and not at 1, so a half-transparent
    // image stays half-transparent.
    EXPECT_FLOAT_EQ(half->color.a, 0.5f);
    EXPECT_FLOAT_EQ(label->color.a, 1.f);
    EXPECT_FLOAT_EQ(black->Get<Image>()->color.a, 0.75f);
    EXPECT_EQ(p->fadedIn, 1);
    p->FadeOut();
    Seconds(0.5f);
    EXPECT_EQ(half->color.a, 0.f);
    EXPECT_EQ(p->fadedOut, 1);
    EXPECT_TRUE(p->Owner()->ActiveSelf()); // a fade-out neither hides nor destroys
}

TEST_F(UICommonTest, WithoutTheDefaultFadeThePanelShowsAtOnce) {
    MakePanel([](TestPanel& p) { p.UseDefaultFadeInAnim = false; });
    // Two frames take the panel past its first one, in which the default fade would have set these
    // alphas to 0.
    Frames(2);
    EXPECT_EQ(half->color.a, 0.5f);
    EXPECT_EQ(label->color.a, 1.f);
}

TEST_F(UICommonTest, SecondLayerGetsItsOwnCameraAndCanvasAndGoesWithThePanel) {
    SceneObject* extra = scene.CreateObject("Extra");
    extra->Add<Image>();
    TestPanel* p = MakePanel([&](TestPanel& p) { p.SecondLayerUI = extra; });
    SceneObject* cam = scene.FindObject("SecondLayerUICamera");
    ASSERT_NE(cam, nullptr);
    // A depth of 7 draws this camera after the shared UI camera with depth 5, so the second layer
    // appears on top.
    EXPECT_EQ(cam->Get<Camera>()->depth, 7.f);
    ASSERT_NE(p->secondCanvas(), nullptr);
    EXPECT_EQ(p->secondCanvas()->Owner()->Name(), "SecondLayer");
    EXPECT_EQ(p->secondCanvas()->SortingOrder(), 99);
    EXPECT_EQ(extra->Parent(), p->secondCanvas()->Owner());
    // These references turn false when their objects are destroyed, while the plain pointers could
    // not be tested after that.
    Ref<SceneObject> camRef(cam), canvasRef(p->secondCanvas()->Owner());
    scene.Destroy(p->Owner());
    // Destroy takes effect with the frame, and both helper objects must go with the panel although
    // only the panel was destroyed by the test.
    Frames(1);
    EXPECT_FALSE(camRef);
    EXPECT_FALSE(canvasRef);
}

TEST_F(UICommonTest, SortingOrderFollowsTheDisplaysPlaceOnItsStack) {
    nav->LoadDisplay<navtest::RecDisplay>("A", false, nullptr, true);
    nav->LoadDisplay<navtest::RecDisplay>("B", false, nullptr, true);
    auto* c = nav->LoadDisplay<navtest::RecDisplay>("C", false, nullptr, true);
    Frames(4); // the three switches, one after the other
    TestPanel* p = MakePanel([](TestPanel&) {}, c->Owner());
    p->SetController(c);
    // The place is counted from 0 at the bottom of the stack: A is 0, B is 1 and C is 2.
    EXPECT_EQ(p->canvas()->SortingOrder(), 2);
    nav->Remove(c);
    // Once removed, the display has no place on a stack, and setting it again brings the layer
    // back to 0.
    p->SetController(c);
    EXPECT_EQ(p->layer(), 0);
}

TEST_F(UICommonTest, StretchAllCoversTheParentExactly) {
    SceneObject* parent = scene.CreateObject("p");
    parent->Add<RectTransform>()->SetSizeDelta({400, 300});
    RectTransform* rt = scene.CreateObject("c", parent)->Add<RectTransform>();
    // The anchors, pivot, size and position all start at odd values, so the checks fail if the
    // helper leaves out one that affects the rect.
    rt->SetAnchors({0.2f, 0.7f}, {0.3f, 0.9f});
    rt->SetPivot({0, 1});
    rt->SetSizeDelta({17, -5});
    rt->SetAnchoredPosition({33, 44});
    UIUtility::SetUIStretchAll(rt);
    const UiRect r = rt->Rect();
    EXPECT_FLOAT_EQ(r.Size().x, 400);
    EXPECT_FLOAT_EQ(r.Size().y, 300);
    EXPECT_EQ(rt->AnchorMin(), Vec2(0, 0));
    EXPECT_EQ(rt->AnchorMax(), Vec2(1, 1));
    EXPECT_EQ(rt->SizeDelta(), Vec2(0, 0));
    EXPECT_EQ(rt->AnchoredPosition(), Vec2(0, 0));
}

TEST_F(UICommonTest, ShowHideFadesBackToCreationAlphasAndStartsNothingWhenInactive) {
    SceneObject* o = scene.CreateObject("W");
    o->SetActive(false);
    o->Add<RectTransform>();
    Image* img = scene.CreateObject("i", o)->Add<Image>();
    img->color.a = 0.6f;
    auto* w = o->Add<TestShowHide>();
    // Activation captures the alpha of 0.6 as the target of every later Show.
    o->SetActive(true);
    int shown = 0, hidden = 0;
    w->Show([&] { ++shown; });
    EXPECT_TRUE(w->isShowing());
    // Show drops the alpha to 0 in the call itself, so the fade starts from nothing.
    EXPECT_EQ(img->color.a, 0.f);
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(img->color.a, 0.6f);
    EXPECT_EQ(shown, 1);
    w->Hide([&] { ++hidden; });
    EXPECT_FALSE(w->isShowing());
    Seconds(0.3f);
    EXPECT_EQ(img->color.a, 0.f);
    EXPECT_EQ(hidden, 1);
    // Hide left the alpha at 0; raising it by hand lets the last check see that Show sets it to 0
    // even on an inactive object.
    img->color.a = 0.6f;
    o->SetActive(false);
    w->Show([&] { ++shown; });
    Seconds(0.3f);
    EXPECT_EQ(img->color.a, 0.f);
    // No fade was started on the inactive object, so the callback did not run and the count stays
    // at 1.
    EXPECT_EQ(shown, 1);
}
