#pragma once
// Turns the frame's pointer changes into UI notifications: pointer-down, drag, pointer-up and click, for the
// topmost raycast target over every canvas with an enabled raycaster. Each pointer id is tracked on its own;
// the release goes to the element that received the press. It also keeps the scene's canvases in draw order.
#include <vector>

#include "engine/core/Scene.h"
#include "engine/ui/PointerEvent.h"

namespace engine {

class Camera;
class Canvas;
class Graphic;
struct PointerChange;

class UiEventSystem : public SceneSystem {
  public:
    // The scene's UI event system; an error (logged, thrown) when the scene was not assembled.
    static UiEventSystem& Of(Scene& scene);
    // Adds the UI's canvases to the scene's render world as overlays; the scene's assembly calls it once the
    // scene has both systems.
    void ConnectToRendering(Scene& scene);

    bool enabled = true;
    float dragThreshold = 10; // pixels a press must move before drags are sent

    void AddCanvas(Canvas* canvas);
    // Active root canvases: camera canvases by camera depth, then overlays; each group by sorting order,
    // then by hierarchy order.
    std::vector<Canvas*> CanvasesInDrawOrder();
    void LayoutAll();

    struct Hit {
        Graphic* graphic = nullptr;
        Canvas* canvas = nullptr;
    };
    // The topmost raycast target under a window pixel over all canvases with an enabled raycaster.
    Hit Raycast(Vec2 screen);

    bool IsTracking(int pointerId) const;

    void OnUiEvents(Scene& scene) override;

  private:
    struct Pointer {
        int id;
        Vec2 pressPosition;
        Vec2 lastPosition;
        bool dragging = false;
        Ref<Camera> pressCamera;
        Ref<SceneObject> pressObject, upObject, clickObject, dragObject;
    };
    void Press(const PointerChange& c);
    void Move(const PointerChange& c);
    void Release(const PointerChange& c);
    Pointer* Find(int id);
    PointerEvent MakeEvent(const Pointer& p, Vec2 position, const Hit& hit) const;

    Scene* m_Scene = nullptr;
    std::vector<Ref<Canvas>> m_Canvases;
    std::vector<Pointer> m_Pointers;
    bool m_LayoutFresh = false;
};

} // namespace engine
