#pragma once
// Base of the UI elements that draw (images, raw images, text labels): a colour with alpha, and whether the
// element takes part in pointer hit tests. Subclasses fill a mesh in their rectangle's space.
#include "engine/core/Component.h"
#include "engine/ui/UiMath.h"
#include "engine/ui/UiMesh.h"

namespace engine {

class RectTransform;
class Canvas;

class Graphic : public Component {
    HOP_COMPONENT(Graphic, Component)
  public:
    Color color = Color::White();
    bool raycastTarget = true;

    Color GetColor() const { return color; }
    void SetColor(Color c) { color = c; }
    RectTransform* GetRectTransform() const;
    Canvas* GetCanvas() const;

    // Fills `mesh` for the rectangle `rect` (own space); `pixelsPerUnit` is the canvas's scale factor.
    virtual void Populate(UiMesh& mesh, const UiRect& rect, float pixelsPerUnit) = 0;
    // Whether a point of the own space hits this graphic (the rectangle by default).
    virtual bool HitsLocal(Vec2 local, const UiRect& rect) const { return rect.Contains(local); }

    void OnCreate() override;
    void Reflect(FieldVisitor& v) override;
};

} // namespace engine
