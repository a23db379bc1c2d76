/*
 * Plays the cover animations shown while the navigation controller switches displays, and checks
 * when the cover is opaque, when it swallows taps and when the new display is told about its
 * steps. A switch passes through a show, an in-loading and a hide phase. Each test sets its
 * animation as the controller's UIChangeAnimation, starts a switch with LoadDisplay and advances
 * time in steps chosen to land inside or just past a phase. Taps on a button below the cover
 * reveal whether input gets through, and Take empties the journal of display events between
 * checks.
 */
#include "../../DisplayController/NavFixture.h"
#include "GameCommon/Anim/UIAnim.h"
#include "GameCommon/Common/View/UI/MainSceneUIChangeAnim.h"
#include "GameCommon/Common/View/UI/SceneLoadingAnim.h"
#include "GameCommon/Common/View/UI/SliderAnim.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEventSystem.h"

using namespace engine;
using namespace navtest;
using V = std::vector<std::string>;

namespace {
// A button filling the screen on a canvas below, and a full-screen cover on a canvas of its own.
struct SwitchAnimTest : NavFixture {
    // Counts the taps that reach the lower button; while the cover blocks, it stays unchanged.
    int clicks = 0;
    Image* cover = nullptr;
    SceneObject* coverRoot = nullptr;
    void SetUp() override {
        NavFixture::SetUp();
        scene.GetScreen().SetSize(1080, 1920);
        UiEventSystem::Of(scene);
        SceneObject* below = MakeCanvas("Below");
        Image* b = FullScreen(below);
        b->Owner()->Add<Button>()->onClick.AddListener([this] { ++clicks; });
        coverRoot = MakeCanvas("Cover");
        cover = FullScreen(coverRoot);
        cover->color = Color(0, 0, 0, 0); // between switches: transparent and letting taps through
        cover->raycastTarget = false;
    }
    SceneObject* MakeCanvas(const std::string& name) {
        SceneObject* o = scene.CreateObject(name);
        o->Add<Canvas>();
        o->Add<CanvasScaler>();
        o->Add<GraphicRaycaster>();
        return o;
    }
    Image* FullScreen(SceneObject* parent) {
        Image* i = scene.CreateObject("img", parent)->Add<Image>();
        // Anchors from corner to corner with a zero size delta make the image exactly as large as
        // its parent.
        i->GetRectTransform()->SetAnchors({0, 0}, {1, 1});
        i->GetRectTransform()->SetSizeDelta({0, 0});
        return i;
    }
    // Presses and releases at the centre of the 1080x1920 screen, a point inside both the button
    // and the cover. It also runs one frame, so each tap moves a running animation on a little.
    void Tap() {
        Input::Of(scene).Queue(InputEvent::Down({540, 960}));
        Input::Of(scene).Queue(InputEvent::Up({540, 960}));
        Frames(1);
    }
};
} // namespace

TEST_F(SwitchAnimTest, LoadingCoverCoversHoldsAndUncoversAndSwallowsTapsMeanwhile) {
    auto* anim = coverRoot->Add<SceneLoadingAnim>();
    nav->UIChangeAnimation = anim;
    Frames(1);
    // Proves first that the idle cover lets taps through; otherwise the swallowed tap later on
    // would prove nothing.
    Tap();
    EXPECT_EQ(clicks, 1);
    Take();
    nav->LoadDisplay<RecDisplay>("A", true, nullptr, true);
    // The cover's canvas is raised as soon as the switch starts, so that it lies above the other
    // canvases.
    EXPECT_EQ(coverRoot->Get<Canvas>()->SortingOrder(), 100);
    Seconds(0.1f);
    EXPECT_GT(cover->color.a, 0.f);
    EXPECT_LT(cover->color.a, 1.f);
    Tap(); // during the switch
    EXPECT_EQ(clicks, 1);
    // With the 0.1 s and the tap's frame before it, this lands past the end of the show phase at
    // 0.2 s but before in-loading ends at 0.4 s.
    Seconds(0.15f); // covered after 0.2 s
    EXPECT_EQ(cover->color.a, 1.f);
    EXPECT_TRUE(anim->inLoading);
    Seconds(0.2f); // the in-loading phase holds 0.2 s
    V j = Take();
    // The display was loaded while the cover was opaque, so the change itself is not seen.
    EXPECT_NE(std::find(j.begin(), j.end(), "A.DidLoad"), j.end());
    EXPECT_TRUE(anim->inHiding);
    Seconds(0.45f); // uncovered in 0.4 s
    EXPECT_EQ(cover->color.a, 0.f);
    // LoadedEnd arrives only after the cover is gone, and it is the only event since the last
    // Take.
    EXPECT_EQ(Take(), (V{"A.LoadedEnd"}));
    Tap();
    EXPECT_EQ(clicks, 2);
}

TEST_F(SwitchAnimTest, WithoutItsOwnFadeTheCoverEndsPhasesAtOnceButStillBlocks) {
    auto* anim = coverRoot->Add<SceneLoadingAnim>();
    // With both of its own animations off, the component has no fade or slider run to wait for.
    anim->useSelfAnim = false;
    anim->SelfPlaySliderAnim = false;
    nav->UIChangeAnimation = anim;
    Frames(1);
    nav->LoadDisplay<RecDisplay>("A", true, nullptr, true);
    EXPECT_TRUE(anim->inLoading); // the show phase ended inside the call
    EXPECT_TRUE(cover->raycastTarget);
    Tap();
    EXPECT_EQ(clicks, 0);
    // By now the remaining phases are over and the cover has released input; if it kept its
    // raycast target, the button would stay out of reach.
    Seconds(0.3f);
    EXPECT_FALSE(anim->inLoading);
    EXPECT_FALSE(cover->raycastTarget);
    Tap();
    EXPECT_EQ(clicks, 1);
}

TEST_F(SwitchAnimTest, SliderRunsToFullDuringInLoadingAndShowsPercent) {
    SceneObject* so = scene.CreateObject("Slider", coverRoot);
    auto* slider = so->Add<Slider>();
    Text* pct = scene.CreateObject("Pct", so)->Add<Text>();
    auto* sa = so->Add<SliderAnim>();
    sa->loadingSlider = slider;
    sa->loadingProgressText = pct;
    // Zero is lifted to a minimum of 0.07, so the bar does not look empty; the text shows the
    // lifted value with one decimal.
    sa->SetSliderValue(0);
    EXPECT_FLOAT_EQ(slider->Value(), 0.07f);
    EXPECT_EQ(pct->text, "7.0%");
    sa->SetSliderValue(0.5f);
    EXPECT_EQ(pct->text, "50.0%");
    auto* anim = coverRoot->Add<SceneLoadingAnim>();
    anim->sliderAnim = sa;
    nav->UIChangeAnimation = anim;
    Frames(1);
    // The checks above left the slider at one half, so it is set back before the run is measured.
    sa->SetSliderValue(0);
    nav->LoadDisplay<RecDisplay>("A", true, nullptr, true);
    // At 0.3 s the switch is in the middle of the in-loading phase, which lasts from 0.2 s to 0.4
    // s; the next step, to 0.45 s, lies just after it.
    Seconds(0.3f);
    EXPECT_GT(slider->Value(), 0.07f);
    EXPECT_LT(slider->Value(), 1.f);
    Seconds(0.15f);
    EXPECT_FLOAT_EQ(slider->Value(), 1.f);
    EXPECT_EQ(pct->text, "100.0%");
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(slider->Value(), 0.07f); // set back when the hide phase ends
}

TEST_F(SwitchAnimTest, LightCoverEndsShowAndInLoadingInTheSameCallAndBlocksEverySwitch) {
    auto* anim = coverRoot->Add<MainSceneUIChangeAnim>();
    nav->UIChangeAnimation = anim;
    Frames(1);
    // The second round shows that the blocking is set up again for a later switch and does not
    // come only from the cover's first use.
    for (int round = 0; round < 2; ++round) {
        Take();
        nav->LoadDisplay<RecDisplay>(round ? "B" : "A", true, nullptr, true);
        // Both phases have ended inside the call, but no display event has been recorded yet.
        EXPECT_EQ(Take(), V{});
        EXPECT_FALSE(anim->inShowing);
        EXPECT_FALSE(anim->inLoading);
        Tap();
        // The tap falls into the hide phase and is swallowed, so the count still equals the number
        // of finished rounds.
        EXPECT_EQ(clicks, round) << "round " << round;
        Seconds(0.5f);
        EXPECT_EQ(cover->color.a, 0.f);
        Tap();
        EXPECT_EQ(clicks, round + 1) << "round " << round;
    }
}
