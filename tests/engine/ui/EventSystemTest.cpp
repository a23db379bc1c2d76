/*
 * Drives pointer input through the UI event system and checks which element is hit and which
 * events it receives. Tests lay out elements around the canvas centre, queue input events or
 * script taps, and run frames to have them handled. PointerRecorder writes entries of the form
 * name:event:pointer id into a log that the fixture owns, while other tests listen to buttons,
 * toggles and sliders directly. Input takes effect when a frame runs, so checks come after Frame()
 * or Tap().
 */
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiFixture.h"

using namespace uitest;

namespace uitest {
// Shared by all recorders. The fixture points it at its own log for the length of one test.
std::vector<std::string>* PointerRecorder::log = nullptr;
HOP_REGISTER(PointerRecorder)
} // namespace uitest

namespace {
struct EventTest : UiFixture {
    std::vector<std::string> log;
    void SetUp() override {
        UiFixture::SetUp();
        PointerRecorder::log = &log;
    }
    // The log dies with the fixture, so the shared pointer is cleared before it could dangle.
    void TearDown() override { PointerRecorder::log = nullptr; }
    // A recording element: an image with a recorder on the same object.
    Image* Target(const std::string& name, SceneObject* parent, Vec2 pos, Vec2 size) {
        Image* img = MakeElement(name, parent, pos, size);
        img->Owner()->Add<PointerRecorder>();
        return img;
    }
    std::string HitName(Vec2 p) {
        // Runs a frame first, so that changes a test has just made to the scene are processed
        // before the raycast. A miss is reported as "-".
        Frame();
        auto hit = UiEventSystem::Of(scene).Raycast(p);
        return hit.graphic ? hit.graphic->Name() : "-";
    }
};
// Canvas centre is pixel (540, 960).
constexpr Vec2 kCentre{540, 960};
} // namespace

TEST_F(EventTest, TopmostRaycastTargetIsHit) {
    Image* panel = MakeFullScreen("panel", canvas->Owner());
    panel->raycastTarget = false;
    // From the centre, a spans x -300 to -100 and b spans -200 to 0. They overlap from -200 to
    // -100, so -150 tests the order while -290 and -10 each lie in one of them only.
    MakeElement("a", panel->Owner(), {-200, 0}, {200, 200});
    MakeElement("b", panel->Owner(), {-100, 0}, {200, 200}); // later sibling: drawn over a
    Text* label = MakeElement<Text>("label", panel->Owner(), {300, 0}, {100, 100});
    label->text = "";
    struct Case {
        Vec2 point;
        const char* expected;
    } cases[] = {
        {kCentre + Vec2{-290, 0}, "a"},
        {kCentre + Vec2{-150, 0}, "b"}, // overlap
        {kCentre + Vec2{-10, 0}, "b"},
        {kCentre + Vec2{300, 40}, "label"}, // an empty text label still blocks
        {kCentre + Vec2{0, 500}, "-"},      // only the panel, which is transparent to the pointer
    };
    for (const Case& c : cases)
        EXPECT_EQ(HitName(c.point), c.expected) << c.point.x << "," << c.point.y;
}

TEST_F(EventTest, CoverCanvasSwallowsInputUnlessSwitchedOff) {
    Target("button", canvas->Owner(), {0, 0}, {300, 300});
    // Sorting order 100 puts the cover above the fixture's canvas, which has order 0.
    Canvas* cover = MakeCanvas("cover", 100);
    Image* veil = MakeFullScreen("veil", cover->Owner());
    struct Case {
        // Switching off any one of the three, the veil's own flag, the canvas's raycaster or the
        // whole cover object, is enough to let the pointer through.
        bool raycastTarget, raycasterOn, coverActive;
        const char* expected;
    } cases[] = {
        {true, true, true, "veil"},
        {false, true, true, "button"},
        {true, false, true, "button"},
        {true, true, false, "button"},
    };
    for (const Case& c : cases) {
        veil->raycastTarget = c.raycastTarget;
        cover->Owner()->GetExact<GraphicRaycaster>()->SetEnabled(c.raycasterOn);
        cover->Owner()->SetActive(c.coverActive);
        EXPECT_EQ(HitName(kCentre), c.expected) << c.raycastTarget << c.raycasterOn << c.coverActive;
    }
    // The last case left the cover inactive, so all three switches go back on before the tap. The
    // veil has no recorder and the button below does, so an empty log means the tap was swallowed.
    cover->Owner()->SetActive(true);
    veil->raycastTarget = true;
    cover->Owner()->GetExact<GraphicRaycaster>()->SetEnabled(true);
    Tap(kCentre);
    EXPECT_TRUE(log.empty());
}

TEST_F(EventTest, CanvasOrderCameraDepthThenOverlaysThenSortingOrder) {
    SceneObject* shallowCam = scene.CreateObject("shallow");
    SceneObject* deepCam = scene.CreateObject("deep");
    auto cameraCanvas = [&](const char* name, SceneObject* cam, int order) {
        Canvas* c = MakeCanvas(name, order);
        c->SetRenderMode(CanvasRenderMode::ScreenSpaceCamera);
        Camera* camera = cam->Add<Camera>();
        // The camera's name selects its depth: 5 for "deep", 1 for the other.
        camera->depth = cam->Name() == "deep" ? 5.f : 1.f;
        c->SetWorldCamera(camera);
        MakeFullScreen(std::string(name) + "-img", c->Owner());
        return c;
    };
    // Depth and sorting order disagree on purpose: the deep canvas has order 0 and the shallow one
    // 50, so the result shows which of them is compared first.
    Canvas* deep = cameraCanvas("deepCanvas", deepCam, 0);
    cameraCanvas("shallowCanvas", shallowCam, 50);
    MakeFullScreen("overlay-img", canvas->Owner()); // the fixture's overlay canvas, order 0
    EXPECT_EQ(HitName(kCentre), "overlay-img");
    // Each winner is switched off in turn to uncover the canvas that comes next.
    canvas->Owner()->SetActive(false);
    EXPECT_EQ(HitName(kCentre), "deepCanvas-img"); // deeper camera wins over a higher sorting order
    deep->Owner()->SetActive(false);
    EXPECT_EQ(HitName(kCentre), "shallowCanvas-img");
}

TEST_F(EventTest, ReleaseGoesToThePressedElementAndClickNeedsTheSameElement) {
    Target("a", canvas->Owner(), {-300, 0}, {200, 200});
    Target("b", canvas->Owner(), {300, 0}, {200, 200});
    const Vec2 pa = kCentre + Vec2{-300, 0}, pb = kCentre + Vec2{300, 0};
    input.Queue(InputEvent::Down(pa));
    Frame();
    // The move and the release are handled in one frame, both over b. Still, a gets the drag and
    // the up, since it took the press, and nobody gets a click because the release was on another
    // element.
    input.Queue(InputEvent::Move(pb));
    input.Queue(InputEvent::Up(pb));
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"a:down:-1", "a:drag:-1", "a:up:-1"}));
    log.clear();
    // A fresh press and release on b gives a click, which shows that nothing of the first gesture
    // lingers. An event queued without a pointer id is recorded as -1.
    Tap(pb);
    EXPECT_EQ(log, (std::vector<std::string>{"b:down:-1", "b:up:-1", "b:click:-1"}));
}

TEST_F(EventTest, EachPointerIdIsTrackedOnItsOwn) {
    Target("left", canvas->Owner(), {-300, 0}, {200, 200});
    Target("right", canvas->Owner(), {300, 0}, {200, 200});
    input.Queue(InputEvent::Down(kCentre + Vec2{-300, 0}, 0));
    Frame();
    // Pointer 1 goes down while pointer 0 is still held. Each keeps its own pressed element, so
    // lifting 0 in empty space sends an up to "left" without a click and leaves the press on
    // "right" intact.
    input.Queue(InputEvent::Down(kCentre + Vec2{300, 0}, 1));
    Frame();
    input.Queue(InputEvent::Up(kCentre + Vec2{0, 600}, 0)); // lifted away from where it landed
    Frame();
    input.Queue(InputEvent::Up(kCentre + Vec2{300, 0}, 1));
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"left:down:0", "right:down:1", "left:up:0", "right:up:1",
                                             "right:click:1"}));
}

TEST_F(EventTest, HandlersOnTheNearestAncestorReceive) {
    Image* parent = Target("parent", canvas->Owner(), {0, 0}, {400, 400});
    // The child lies on top and takes the hit but has no recorder, so the events have to travel up
    // to its parent.
    MakeElement("child", parent->Owner(), {0, 0}, {100, 100});
    Tap(kCentre);
    EXPECT_EQ(log, (std::vector<std::string>{"parent:down:-1", "parent:up:-1", "parent:click:-1"}));
}

TEST_F(EventTest, DragStartsPastTheThreshold) {
    Target("pad", canvas->Owner(), {0, 0}, {800, 800});
    input.Queue(InputEvent::Down(kCentre));
    // Five pixels are too few to count as a drag and only the press is recorded; the move to 30
    // pixels from the press passes the threshold.
    input.Queue(InputEvent::Move(kCentre + Vec2{5, 0}));
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"pad:down:-1"}));
    input.Queue(InputEvent::Move(kCentre + Vec2{30, 0}));
    Frame();
    EXPECT_EQ(log.back(), "pad:drag:-1");
}

TEST_F(EventTest, ButtonClicksOnlyWhileInteractable) {
    Button* button = MakeElement("button", canvas->Owner(), {0, 0}, {200, 100})->Owner()->Add<Button>();
    int clicks = 0;
    // The id is the handle needed to remove this listener again at the end of the test.
    int id = button->onClick.AddListener([&] { ++clicks; });
    Tap(kCentre);
    EXPECT_EQ(clicks, 1);
    button->interactable = false;
    Tap(kCentre);
    EXPECT_EQ(clicks, 1);
    button->interactable = true;
    button->onClick.RemoveListener(id);
    Tap(kCentre);
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventTest, ToggleRaisesValueChangedOnEveryChange) {
    Toggle* toggle = MakeElement("toggle", canvas->Owner(), {0, 0}, {100, 100})->Owner()->Add<Toggle>();
    Image* check = MakeElement("check", toggle->Owner(), {0, 0}, {50, 50});
    toggle->graphic = check;
    std::vector<bool> seen;
    toggle->onValueChanged.AddListener([&](bool on) { seen.push_back(on); });
    toggle->SetIsOn(true); // already on: no change, no call
    toggle->SetIsOn(false);
    // The graphic is the toggle's check mark: it is enabled and disabled along with the value.
    EXPECT_FALSE(check->Enabled());
    Tap(kCentre);
    // Sets the value from true back to false silently, so the list keeps only the false from
    // SetIsOn and the true from the tap.
    toggle->SetIsOnWithoutNotify(false);
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
    // A tap on a toggle that is not interactable must leave it off, as set just before.
    toggle->interactable = false;
    Tap(kCentre);
    EXPECT_FALSE(toggle->IsOn());
}

TEST_F(EventTest, SliderKeepsItsRangeAndFollowsThePointer) {
    Image* track = MakeElement("slider", canvas->Owner(), {0, 0}, {400, 40});
    Slider* slider = track->Owner()->Add<Slider>();
    Image* fill = MakeFullScreen("fill", track->Owner());
    slider->fillRect = fill->GetRectTransform();
    std::vector<float> seen;
    slider->onValueChanged.AddListener([&](float v) { seen.push_back(v); });
    // With the default range of 0 to 1, 2 is stored as 1 and -3 as 0. Listeners get the clamped
    // value, not the one passed in.
    struct Case {
        float set, expected;
    } cases[] = {{0.25f, 0.25f}, {2, 1}, {-3, 0}};
    for (const Case& c : cases) {
        slider->SetValue(c.set);
        EXPECT_FLOAT_EQ(slider->Value(), c.expected);
    }
    EXPECT_EQ(seen, (std::vector<float>{0.25f, 1, 0}));
    // The track is 400 wide and centred, so it runs from -200 to 200: an offset of 100 is (100 +
    // 200) / 400 = 0.75. The fill follows by moving its right anchor to the same fraction.
    input.Queue(InputEvent::Down(kCentre + Vec2{100, 0})); // three quarters along the track
    Frame();
    EXPECT_NEAR(slider->Value(), 0.75f, 1e-4f);
    EXPECT_NEAR(fill->GetRectTransform()->AnchorMax().x, 0.75f, 1e-4f);
    // The slider keeps following the pointer after it has left the track. An offset of -500 is
    // beyond the left end and clamps to 0.
    input.Queue(InputEvent::Move(kCentre + Vec2{-500, 0}));
    Frame();
    EXPECT_FLOAT_EQ(slider->Value(), 0);
    // On a range of 0 to 10 with whole numbers, 3.4 is rounded to 3.
    slider->maxValue = 10;
    slider->wholeNumbers = true;
    slider->SetValue(3.4f);
    EXPECT_FLOAT_EQ(slider->Value(), 3);
}

TEST_F(EventTest, ThrowingHandlerIsLoggedAndOthersStillRun) {
    Button* button = MakeElement("button", canvas->Owner(), {0, 0}, {200, 100})->Owner()->Add<Button>();
    int after = 0;
    // The throwing listener is added first, so the second one can run only if the exception is
    // caught for each listener and not around the whole call.
    button->onClick.AddListener([] { throw std::runtime_error("boom"); });
    button->onClick.AddListener([&] { ++after; });
    LogCapture capture;
    Tap(kCentre);
    EXPECT_EQ(after, 1);
    EXPECT_TRUE(capture.Contains("boom"));
}

// The whole pointer path on a half-size screen: scripted taps in window pixels reach the button through the
// input service and the event system, while the button's rectangle is in reference-resolution canvas units.
TEST_F(EventTest, ScriptedTapsClickAButtonOnAScaledCanvas) {
    scene.GetScreen().SetSize(540, 960);
    // Bottom-right corner, 250 x 130 canvas units in from it: centred at window pixel (415, 65), and
    // 210 x 65 pixels large at a scale factor of 0.5.
    Image* art = MakeElement("button", canvas->Owner(), {-250, 130}, {420, 130});
    // Anchored to the bottom-right corner, the position counts from there: the canvas is 1080
    // units wide, so the centre is at 1080 - 250 = 830, or pixel 415 at half scale, and 130 units
    // up is pixel 65.
    art->GetRectTransform()->SetAnchors({1, 0}, {1, 0});
    art->GetRectTransform()->SetAnchoredPosition({-250, 130});
    Button* button = art->Owner()->Add<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    struct Case {
        // In pixels the button covers x 310 to 520 and y 32.5 to 97.5. So (315, 95) is just
        // inside, while x = 525 and y = 101 are just outside.
        Vec2 pixel;
        int clicks;
    } cases[] = {
        {{415, 65}, 1},       {{415 - 100, 65 + 30}, 1}, // near the top-left corner
        {{415 + 110, 65}, 0},                            // just right of it
        {{415, 65 + 36}, 0},                             // just above it
        {{830, 130}, 0}, // where the centre would be if canvas units were pixels
    };
    for (const Case& c : cases) {
        clicks = 0;
        // Scripted input is tied to a frame number, so the tap is set for the next frame. Press
        // and release are both handled in that one frame, which is why a single Frame() is enough.
        input.Script().Tap(scene.GetClock().frameCount + 1, c.pixel);
        Frame();
        // The script must be used up, or a leftover event would reach the next case.
        EXPECT_TRUE(input.Script().Empty());
        EXPECT_EQ(clicks, c.clicks) << c.pixel.x << "," << c.pixel.y;
    }
    // A press held over several frames clicks once, on release.
    clicks = 0;
    // The press lasts for the next three frames, during which no click may come. The two frames
    // after that take in the release and show that the click is not repeated.
    input.Script().Hold(scene.GetClock().frameCount + 1, 3, {415, 65});
    for (int i = 0; i < 3; ++i)
        Frame();
    EXPECT_EQ(clicks, 0);
    Frame();
    Frame();
    EXPECT_EQ(clicks, 1);
}
