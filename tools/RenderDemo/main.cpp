// Renders a small lit scene (a field of cubes, a rope, a burst of particles) under a UI built from the UI
// toolkit (an overlay canvas with a panel, a picture, a filled ring, a slider, a toggle, a button and English
// and Chinese text, plus a canvas drawn by an orthographic UI camera) and writes it as a PNG.
// Default: headless, 1080x1920, 30 frames, "render-demo.png".
#include <algorithm>
#include <cmath>
#include <iostream>

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/shapes/Primitives.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

using namespace engine;

namespace {
// A square texture drawn by a function of the pixel centre in [0, 1]^2 (y down, as rows are stored).
template <class F> std::shared_ptr<Texture> PaintTexture(int size, F&& colorAt) {
    // Samples colorAt at pixel centres, so for size 128 the first u is 0.5 / 128 and no sample
    // falls exactly on 0 or 1. Rows are stored one after another, four bytes per pixel.
    auto t = std::make_shared<Texture>();
    t->width = t->height = size;
    t->rgba.resize(static_cast<size_t>(size) * size * 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            Color c = colorAt((x + 0.5f) / size, (y + 0.5f) / size);
            uint8_t* px = &t->rgba[(static_cast<size_t>(y) * size + x) * 4];
            // Clamped first, so that a channel above 1 cannot wrap around in its byte.
            px[0] = static_cast<uint8_t>(std::lround(Clamp01(c.r) * 255));
            px[1] = static_cast<uint8_t>(std::lround(Clamp01(c.g) * 255));
            px[2] = static_cast<uint8_t>(std::lround(Clamp01(c.b) * 255));
            px[3] = static_cast<uint8_t>(std::lround(Clamp01(c.a) * 255));
        }
    return t;
}

// Coverage of a disc of radius r around the centre, antialiased over about one texel.
float Disc(float u, float v, float r, int size) {
    float d = std::hypot(u - 0.5f, v - 0.5f);
    // (r - d) * size is the depth inside the edge in texels: on the edge coverage is 0.5, half a
    // texel inside it reaches 1, half a texel outside 0.
    return Clamp01((r - d) * size + 0.5f);
}

// Alpha comes from the distance to an inner square that spans 16 to 48 on both axes. Texels
// straight beside it stay opaque; the corner texel at (0.5, 0.5) is about 21.9 away and gets 0.
// The border is wider than the radius, so the curves stay inside the sliced corners. The texture
// is white so that the panel, slider, toggle and button can share it, each with its own colour.
std::shared_ptr<Sprite> RoundedBox() {
    constexpr int n = 64;
    auto t = PaintTexture(n, [](float u, float v) {
        // A 16-texel corner radius; sliced with a 20-texel border.
        float px = u * n, py = v * n, r = 16;
        float cx = std::clamp(px, r, n - r), cy = std::clamp(py, r, n - r);
        float d = std::hypot(px - cx, py - cy);
        return Color{1, 1, 1, Clamp01(r - d + 0.5f)};
    });
    return Sprite::FromTexture(t, {20, 20, 20, 20});
}

// A disc with a smaller disc taken out: from radius 0.36 to 0.5, a band about 36 texels wide.
// Multiplying by one minus the inner coverage keeps both edges smooth.
std::shared_ptr<Sprite> RingSprite() {
    constexpr int n = 256;
    return Sprite::FromTexture(PaintTexture(n, [](float u, float v) {
        return Color{1, 1, 1, Disc(u, v, 0.5f, n) * (1 - Disc(u, v, 0.36f, n))};
    }));
}

std::shared_ptr<Sprite> DiscSprite() {
    constexpr int n = 128;
    return Sprite::FromTexture(PaintTexture(n, [](float u, float v) {
        return Color{1, 1, 1, Disc(u, v, 0.5f, n)};
    }));
}

// A picture whose orientation can be read: a red top, a blue bottom, a green left third, a white dot at the
// top-right corner, and alpha fading out towards the bottom.
std::shared_ptr<Sprite> Picture() {
    // Later steps win: green covers the left third of both halves, then the dot replaces the whole
    // colour, alpha included. The fade therefore has to be set last; it runs from 1 at the top to
    // 0.4 at the bottom.
    constexpr int n = 128;
    return Sprite::FromTexture(PaintTexture(n, [](float u, float v) {
        Color c = v < 0.5f ? Color{0.9f, 0.15f, 0.15f} : Color{0.15f, 0.3f, 0.95f};
        if (u < 0.33f)
            c = Color{0.2f, 0.8f, 0.3f};
        if (std::hypot(u - 0.85f, v - 0.15f) < 0.1f)
            c = Color{1, 1, 1};
        c.a = 1.f - 0.6f * v;
        return c;
    }));
}

// Looked up once, before the body of main runs. The UI objects carry this layer and BuildCameraUi
// builds both camera masks from it, so the two must agree.
const int kUiLayer = Layers::NameToLayer("UI");

// The UI helpers create their objects through this; one left on another layer would be missed by
// the UI camera. parent is null for the canvases and the UI camera.
SceneObject* UiObject(Scene& scene, const char* name, SceneObject* parent) {
    SceneObject* o = scene.CreateObject(name, parent);
    o->SetLayer(kUiLayer);
    return o;
}

RectTransform* Rect(Component* c) {
    return c->Owner()->GetExact<RectTransform>();
}

// Both anchors are set to one point, so size is the element's full size and position its offset
// from that point of the parent, with y up. The RectTransform is added before G if the object has
// none, and its pointer is fetched after G is in place.
template <class G>
G* Element(Scene& scene, const char* name, SceneObject* parent, Vec2 anchor, Vec2 position, Vec2 size) {
    SceneObject* o = UiObject(scene, name, parent);
    if (!o->GetExact<RectTransform>())
        o->Add<RectTransform>();
    G* g = o->Add<G>();
    RectTransform* rt = o->GetExact<RectTransform>();
    rt->SetAnchors(anchor, anchor);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    return g;
}

// Opens the anchors of a normal element to the parent's corners. The size then counts relative to
// the parent, hence -2 * inset: an inset of 18 in the 100 wide toggle leaves 64.
Image* Stretched(Scene& scene, const char* name, SceneObject* parent, Vec2 inset = {0, 0}) {
    Image* img = Element<Image>(scene, name, parent, {0.5f, 0.5f}, {0, 0}, {-2 * inset.x, -2 * inset.y});
    Rect(img)->SetAnchors({0, 0}, {1, 1});
    return img;
}

// Fills its parent and, with raycastTarget off, lets pointer hits through, so a press on the
// button's caption can reach the button. Unlike Element it adds no RectTransform itself and relies
// on one being there once Text has been added.
Text* Label(Scene& scene, const char* name, SceneObject* parent, const char* text, int size, Color color,
            TextAnchor alignment = TextAnchor::MiddleCenter) {
    SceneObject* o = UiObject(scene, name, parent);
    Text* t = o->Add<Text>();
    RectTransform* rt = o->GetExact<RectTransform>();
    rt->SetAnchors({0, 0}, {1, 1});
    rt->SetSizeDelta({0, 0});
    t->text = text;
    t->fontSize = size;
    t->color = color;
    t->alignment = alignment;
    t->raycastTarget = false;
    return t;
}

// Both canvases use the 1080x1920 reference, so the positions and sizes in the two builders are in
// those units; the banner's 1080 is the full reference width.
Canvas* MakeCanvas(Scene& scene, const char* name, int sortingOrder) {
    SceneObject* o = UiObject(scene, name, nullptr);
    Canvas* c = o->Add<Canvas>();
    c->SetSortingOrder(sortingOrder);
    CanvasScaler* s = o->Add<CanvasScaler>();
    s->referenceResolution = {1080, 1920};
    s->matchWidthOrHeight = 0;
    o->Add<GraphicRaycaster>();
    return c;
}

// The game-style overlay: a panel at the bottom with a picture, a filled ring, a slider, a toggle and a
// button, and a title with English and Chinese text.
void BuildOverlayUi(Scene& scene) {
    Canvas* canvas = MakeCanvas(scene, "Overlay Canvas", 10);
    SceneObject* root = canvas->Owner();
    auto box = RoundedBox();

    // Centred 330 below the top edge and 200 high, it covers 230 to 430 and clears the banner of
    // the camera canvas, which covers 40 to 180.
    Text* title = Element<Text>(scene, "Title", root, {0.5f, 1}, {0, -330}, {1000, 200});
    title->text = "Hold To Start\n设置音乐开关 第 1 关";
    title->fontSize = 72;
    title->alignment = TextAnchor::MiddleCenter;
    title->color = {1, 1, 1, 1};

    Image* panel = Element<Image>(scene, "Panel", root, {0.5f, 0}, {0, 420}, {960, 720});
    panel->sprite = box;
    panel->type = ImageType::Sliced;
    panel->color = {0.05f, 0.05f, 0.12f, 0.6f};
    SceneObject* p = panel->Owner();

    Image* picture = Element<Image>(scene, "Picture", p, {0, 1}, {170, -170}, {240, 240});
    picture->sprite = Picture();

    Image* ringBack = Element<Image>(scene, "Ring Back", p, {1, 1}, {-170, -170}, {240, 240});
    ringBack->sprite = RingSprite();
    ringBack->color = {1, 1, 1, 0.25f};
    // The same sprite twice: a faint full ring behind, and a child of equal size that shows just
    // the filled part. The "70%" label is fixed text and has to be changed together with the fill
    // amount.
    Image* ring = Stretched(scene, "Ring", ringBack->Owner());
    ring->sprite = ringBack->sprite;
    ring->type = ImageType::Filled;
    ring->fillMethod = FillMethod::Radial360;
    ring->fillOrigin = 2;
    ring->SetFillAmount(0.7f);
    ring->color = {1.f, 0.82f, 0.2f, 1};
    Label(scene, "Ring Label", ringBack->Owner(), "70%", 48, {1, 1, 1, 1});

    Text* caption = Element<Text>(scene, "Caption", p, {0.5f, 1}, {0, -170}, {360, 200});
    caption->text = "音乐 Music";
    caption->fontSize = 48;
    caption->alignment = TextAnchor::MiddleCenter;
    caption->color = {0.9f, 0.95f, 1, 1};

    // Slider: track, fill area with its fill, handle area with its handle.
    Image* track = Element<Image>(scene, "Slider", p, {0.5f, 0.5f}, {0, -20}, {800, 40});
    track->sprite = box;
    track->type = ImageType::Sliced;
    track->color = {1, 1, 1, 0.3f};
    Slider* slider = track->Owner()->Add<Slider>();
    Image* fill = Stretched(scene, "Fill", track->Owner());
    fill->sprite = box;
    fill->type = ImageType::Sliced;
    fill->color = {0.3f, 0.85f, 0.45f, 1};
    fill->raycastTarget = false;
    // A rect without a graphic, as large as the track, that serves as the handle's parent.
    SceneObject* handleArea = UiObject(scene, "Handle Area", track->Owner());
    RectTransform* area = handleArea->Add<RectTransform>();
    area->SetAnchors({0, 0}, {1, 1});
    area->SetSizeDelta({0, 0});
    Image* handle = Element<Image>(scene, "Handle", handleArea, {0, 0.5f}, {0, 0}, {90, 90});
    handle->sprite = DiscSprite();
    // Both rects are handed over before the value is set, so that 0.6 can be shown in them.
    slider->fillRect = Rect(fill);
    slider->handleRect = Rect(handle);
    slider->SetValue(0.6f);

    // Toggle: a box with a check mark and a label.
    Image* toggleBox = Element<Image>(scene, "Toggle", p, {0, 0}, {140, 130}, {100, 100});
    toggleBox->sprite = box;
    toggleBox->type = ImageType::Sliced;
    toggleBox->color = {1, 1, 1, 0.9f};
    Toggle* toggle = toggleBox->Owner()->Add<Toggle>();
    Image* check = Stretched(scene, "Check", toggleBox->Owner(), {18, 18});
    check->sprite = box;
    check->type = ImageType::Sliced;
    check->color = {0.2f, 0.65f, 0.3f, 1};
    // Attached before SetIsOn, so that the state set there has a graphic to act on.
    toggle->graphic = check;
    toggle->SetIsOn(true);
    // Anchored to the middle of the box's right side: a centre 130 further right and a width of
    // 220 put the text's left edge 20 from the box.
    Text* toggleLabel =
        Element<Text>(scene, "Toggle Label", toggleBox->Owner(), {1, 0.5f}, {130, 0}, {220, 100});
    toggleLabel->text = "开关 On";
    toggleLabel->fontSize = 44;
    toggleLabel->alignment = TextAnchor::MiddleLeft;
    toggleLabel->raycastTarget = false;

    // Button with a label.
    Image* buttonImage = Element<Image>(scene, "Button", p, {1, 0}, {-250, 130}, {420, 130});
    buttonImage->sprite = box;
    buttonImage->type = ImageType::Sliced;
    buttonImage->color = {0.98f, 0.55f, 0.2f, 1};
    Button* button = buttonImage->Owner()->Add<Button>();
    Label(scene, "Button Label", buttonImage->Owner(), "Hold To Start", 46, {1, 1, 1, 1});
    button->onClick.AddListener([] { LogInfo("Demo: button clicked"); });
}

// A banner on a canvas drawn by an orthographic UI camera that sees only the UI layer.
void BuildCameraUi(Scene& scene, Camera* mainCamera) {
    // Takes the UI layer out of the main camera's view; otherwise that camera could draw the
    // banner as well as the UI camera.
    mainCamera->cullingMask &= ~Layers::MaskOf(kUiLayer);
    SceneObject* camObj = UiObject(scene, "UI Camera", nullptr);
    Camera* uiCam = camObj->Add<Camera>();
    uiCam->orthographic = true;
    uiCam->orthographicSize = 5;
    uiCam->depth = 1;
    // Clearing depth alone keeps the main camera's picture behind the banner; clearing colour too
    // would wipe it.
    uiCam->clearFlags = ClearFlags::DepthOnly;
    uiCam->cullingMask = Layers::MaskOf(kUiLayer);
    camObj->GetTransform().SetPosition({0, 100, 0});

    Canvas* canvas = MakeCanvas(scene, "Camera Canvas", 0);
    canvas->SetRenderMode(CanvasRenderMode::ScreenSpaceCamera);
    canvas->SetWorldCamera(uiCam);
    canvas->SetPlaneDistance(10);
    Image* banner = Element<Image>(scene, "Banner", canvas->Owner(), {0.5f, 1}, {0, -110}, {1080, 140});
    banner->color = {0.1f, 0.45f, 0.75f, 0.8f};
    Label(scene, "Banner Label", banner->Owner(), "第 1 关  Level 1", 64, {1, 1, 1, 1});
}

// The callback given to engine.Run. It builds the 3D scene first, then the two canvases;
// BuildCameraUi comes after the main camera because it changes that camera's mask.
void BuildDemo(Scene& scene) {
    SceneObject* camObj = scene.CreateObject("Main Camera");
    camObj->SetTag("MainCamera");
    Camera* cam = camObj->Add<Camera>();
    cam->fieldOfView = 60.f;
    camObj->GetTransform().SetPosition({0, 7, -13});
    camObj->GetTransform().LookAt({0, 0.5f, 4});

    SceneObject* sun = scene.CreateObject("Sun");
    sun->Add<Light>();
    sun->GetTransform().SetEulerAngles({50, -30, 0});

    auto ground = std::make_shared<Material>(Color{0.45f, 0.62f, 0.4f});
    SceneObject* g = CreatePrimitiveObject(scene, PrimitiveKind::Cube);
    g->GetTransform().SetLocalScale({40, 0.2f, 80});
    g->GetTransform().SetPosition({0, -0.1f, 20});
    g->Get<MeshRenderer>()->SetSharedMaterial(ground);

    const Color palette[] = {
        {0.95f, 0.45f, 0.35f}, {0.98f, 0.8f, 0.3f}, {0.4f, 0.7f, 0.95f}, {0.75f, 0.5f, 0.9f}};
    std::shared_ptr<Material> mats[4];
    for (int i = 0; i < 4; ++i)
        mats[i] = std::make_shared<Material>(palette[i]);
    for (int x = -6; x <= 6; ++x)
        for (int z = 0; z < 12; ++z)
            for (int y = 0; y < 2; ++y) {
                // Works for negative x too, since only a remainder of zero matters: x = -6, z = 4,
                // y = 0 gives -30 and is left out.
                if ((x * 7 + z * 3 + y) % 5 == 0)
                    continue;
                SceneObject* c = CreatePrimitiveObject(scene, PrimitiveKind::Cube);
                c->GetTransform().SetPosition({x * 0.9f, 0.4f + y * 0.8f, z * 0.9f + 2.f});
                c->GetTransform().SetLocalScale({0.8f, 0.8f, 0.8f});
                c->GetTransform().SetEulerAngles({0, static_cast<float>((x * 13 + z * 7) % 30), 0});
                // Adding 12, a multiple of 4, lifts the sum above zero without shifting the colour
                // order; x = -1 with z = y = 0 would otherwise give index -1.
                c->Get<MeshRenderer>()->SetSharedMaterial(mats[(x + z + y + 12) % 4]);
            }

    SceneObject* ball = CreatePrimitiveObject(scene, PrimitiveKind::Sphere);
    ball->GetTransform().SetPosition({0, 4.f, -2.f});
    ball->Get<MeshRenderer>()->SetSharedMaterial(std::make_shared<Material>(Color{1, 1, 1}));
    SceneObject* pillar = CreatePrimitiveObject(scene, PrimitiveKind::Cylinder);
    pillar->GetTransform().SetPosition({-4.f, 1.f, -1.f});
    pillar->GetTransform().SetLocalScale({0.6f, 1.f, 0.6f});
    SceneObject* pill = CreatePrimitiveObject(scene, PrimitiveKind::Capsule);
    pill->GetTransform().SetPosition({4.f, 1.f, -1.f});

    SceneObject* rope = scene.CreateObject("Rope");
    auto* line = rope->Add<LineRenderer>();
    line->width = 0.08f;
    line->SetSharedMaterial(std::make_shared<Material>(Color{0.35f, 0.22f, 0.12f}));
    // The bound is inclusive: i = 16 gives t = 1 and the end point at y = 4.5, half a unit above
    // the ball's centre.
    for (int i = 0; i <= 16; ++i) {
        float t = i / 16.f;
        line->points.push_back({0, 8.f - 3.5f * t, -2.f - 0.0f * t + std::sin(t * 3.14159f) * 0.6f});
    }

    SceneObject* fx = scene.CreateObject("Burst");
    fx->GetTransform().SetPosition({2.5f, 2.f, 1.f});
    auto* ps = fx->Add<ParticleSystem>();
    ps->SetSharedMaterial(std::make_shared<Material>(Color{1.f, 0.9f, 0.4f}, Shading::Unlit));
    ps->GetMaterial()->transparent = true;
    ps->burstCount = 60;
    ps->lifetime = 2.f;
    ps->startSize = 0.2f;
    ps->Play();

    BuildOverlayUi(scene);
    BuildCameraUi(scene, cam);
}
} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    // Used only when no argument is given; a single one replaces the whole list, so a caller who
    // still wants a PNG has to pass --screenshot too.
    if (args.empty())
        args = {"--headless", "--size", "1080x1920", "--frames", "30", "--screenshot", "render-demo.png"};
    std::string error;
    // The demo adds no options of its own. The same empty table goes to the parser and to the
    // usage text, so the two cannot disagree.
    const OptionTable none;
    auto options = ParseAppOptions(args, none, error);
    if (!options) {
        std::cerr << error << "\n" << AppUsage("RenderDemo", none) << "\n";
        return 2;
    }
    GameConfig config;
    config.title = "Render demo";
    Engine engine(*options, config);
    return engine.Run(BuildDemo);
}
