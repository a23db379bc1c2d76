#pragma once
// The root of a UI tree: lays out its elements for the screen, draws them as one overlay list and finds the
// topmost raycast target under a screen point. An overlay canvas is drawn over everything; a camera canvas
// is drawn by its camera and lies in that camera's view, so its elements have matching world positions.
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Camera.h"
#include "engine/render/Overlay.h"
#include "engine/ui/UiMath.h"

namespace engine {

class Graphic;
class Transform;
class SceneObject;

enum class CanvasRenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1 };

class Canvas : public Component {
    HOP_COMPONENT(Canvas, Component)
  public:
    CanvasRenderMode RenderMode() const { return m_RenderMode; }
    void SetRenderMode(CanvasRenderMode mode);
    // The camera of a camera canvas.
    Camera* WorldCamera() const { return m_WorldCamera.Get(); }
    void SetWorldCamera(Camera* camera);
    int SortingOrder() const { return m_SortingOrder; }
    void SetSortingOrder(int order) { m_SortingOrder = order; }
    float PlaneDistance() const { return m_PlaneDistance; }
    void SetPlaneDistance(float d);

    // The camera that draws this canvas: null for an overlay, or for a camera canvas without a camera.
    Camera* DrawingCamera() const;
    // False for a canvas inside another canvas (it is then laid out and drawn as part of that one).
    bool IsRootCanvas() const;
    // Window pixels per canvas unit for the current screen.
    float ScaleFactor() const;
    // The canvas's rectangle in canvas units, centred on its origin.
    UiRect CanvasRect() const;
    // Maps the own space of an element under this canvas to window pixels.
    Affine2 ElementToScreen(const Transform& element) const;

    // Places the canvas for the screen, lays out every active element and lists the graphics in draw order.
    void Layout();
    // After Layout: the topmost raycast target under a window pixel, or null.
    Graphic* Raycast(Vec2 screen) const;
    // After Layout: the graphics' triangles in window pixels, in draw order.
    void BuildOverlay(std::vector<OverlayBatch>& out) const;
    size_t LaidOutGraphics() const { return m_Entries.size(); }

    void OnCreate() override;
    void OnEnabled() override;
    void Reflect(FieldVisitor& v) override;

  private:
    struct Entry {
        Graphic* graphic;
        Affine2 toScreen;
        UiRect rect;
    };
    void PlaceRoot();
    void LayoutChildren(SceneObject& o, const Affine2& toScreen, const UiRect& rect);
    Affine2 RootToScreen() const;

    CanvasRenderMode m_RenderMode = CanvasRenderMode::ScreenSpaceOverlay;
    Ref<Camera> m_WorldCamera;
    int m_SortingOrder = 0;
    float m_PlaneDistance = 100;
    std::vector<Entry> m_Entries;
    float m_LayoutScale = 1;
};

} // namespace engine
