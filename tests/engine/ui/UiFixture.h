/*
 * Builds UI scenes for tests and drives them frame by frame. SetUp sizes the screen and makes the
 * first canvas; tests then hang elements under it, queue input and run a frame, which lets the
 * scene handle that input. PointerRecorder components write what they receive into one shared log,
 * so a test can compare the order of notifications across elements.
 */
#pragma once
// A scene with one overlay canvas on a 1080 x 1920 screen, and helpers to build elements and press them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/platform/HeadlessRunner.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerReceivers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEventSystem.h"

namespace uitest {

using namespace engine;

struct UiFixture : ::testing::Test {
    AssembledScene scene;
    // Bound from scene, so it must stay declared after it: members initialise in declaration
    // order.
    Input& input = Input::Of(scene);
    Canvas* canvas = nullptr;

    void SetUp() override {
        scene.GetScreen().SetSize(1080, 1920);
        canvas = MakeCanvas("Canvas", 0);
    }

    Canvas* MakeCanvas(const std::string& name, int sortingOrder, SceneObject* parent = nullptr) {
        SceneObject* o = scene.CreateObject(name, parent);
        Canvas* c = o->Add<Canvas>();
        c->SetSortingOrder(sortingOrder);
        o->Add<CanvasScaler>();
        o->Add<GraphicRaycaster>();
        return c;
    }

    // An image of `size` at `position` (anchored at the parent's centre).
    template <class G = Image>
    G* MakeElement(const std::string& name, SceneObject* parent, Vec2 position, Vec2 size) {
        // G goes on first because the RectTransform is fetched, not added, and is then used
        // directly.
        SceneObject* o = scene.CreateObject(name, parent);
        G* g = o->Add<G>();
        RectTransform* rt = o->GetExact<RectTransform>();
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(position);
        return g;
    }
    template <class G = Image> G* MakeFullScreen(const std::string& name, SceneObject* parent) {
        G* g = MakeElement<G>(name, parent, {0, 0}, {0, 0});
        // With size and offset zero, the anchors at the parent's opposite corners set the extent.
        g->GetRectTransform()->SetAnchors({0, 0}, {1, 1});
        return g;
    }

    void Frame() { scene.Frame(1.f / 60.f); }
    void Tap(Vec2 p, int id = kMousePointerId) {
        // Both events are queued before the single frame, so press and release share it; a held
        // press needs its own Queue and Frame calls.
        input.Queue(InputEvent::Down(p, id));
        input.Queue(InputEvent::Up(p, id));
        Frame();
    }
};

// Records the pointer notifications it receives, as "name:kind:pointerId".
class PointerRecorder : public Component,
                        public PointerDownReceiver,
                        public PointerUpReceiver,
                        public PointerClickReceiver,
                        public PointerDragReceiver {
    HOP_COMPONENT(PointerRecorder, Component)
  public:
    // Shared by every recorder and not owned; the vector must outlive its use here. While null,
    // notifications are dropped.
    static std::vector<std::string>* log;
    void OnPointerDown(const PointerEvent& e) override { Note("down", e); }
    void OnPointerUp(const PointerEvent& e) override { Note("up", e); }
    void OnPointerClick(const PointerEvent& e) override { Note("click", e); }
    void OnDrag(const PointerEvent& e) override { Note("drag", e); }

  private:
    // With Name() "A" and pointerId 2, OnPointerDown appends "A:down:2".
    void Note(const char* kind, const PointerEvent& e) {
        if (log)
            log->push_back(Name() + ":" + kind + ":" + std::to_string(e.pointerId));
    }
};

} // namespace uitest
