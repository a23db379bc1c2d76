#pragma once
// The rectangle of a UI element inside its parent's rectangle: anchors, pivot, anchored position (with an
// optional z) and size delta. It drives its object's transform (the local position is the anchor point plus
// the anchored position), and a move made through the transform (a world position write) is read back into
// the anchored position.
#include "engine/core/Component.h"
#include "engine/ui/UiMath.h"

namespace engine {

class Canvas;

class RectTransform : public Component {
    HOP_COMPONENT(RectTransform, Component)
  public:
    enum class Edge { Left, Right, Top, Bottom };
    enum class Axis { Horizontal, Vertical };

    Vec2 AnchorMin() const { return m_AnchorMin; }
    Vec2 AnchorMax() const { return m_AnchorMax; }
    Vec2 Pivot() const { return m_Pivot; }
    Vec2 SizeDelta() const { return m_SizeDelta; }
    Vec2 AnchoredPosition() const;
    Vec3 AnchoredPosition3D() const;
    void SetAnchorMin(Vec2 v);
    void SetAnchorMax(Vec2 v);
    void SetAnchors(Vec2 min, Vec2 max);
    void SetPivot(Vec2 v);
    void SetSizeDelta(Vec2 v);
    void SetAnchoredPosition(Vec2 v); // keeps z
    void SetAnchoredPosition3D(Vec3 v);
    // Anchors this axis to one parent edge, `inset` from it, with the given size.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);
    // Sets the size on one axis, keeping the anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    // The rectangle in the element's own space (the origin is the pivot), from the parent's current size.
    UiRect Rect() const;
    Vec2 Size() const { return Rect().Size(); }
    // The rectangle of the parent element (an empty one when there is none).
    UiRect ParentRect() const;
    // World corners: bottom-left, top-left, top-right, bottom-right.
    void GetWorldCorners(Vec3 out[4]) const;
    // Screen pixel (bottom-left origin) to the element's own space; false when it has no canvas or is flat.
    bool ScreenToLocal(Vec2 screen, Vec2& local) const;
    Canvas* RootCanvas() const;

    void OnCreate() override;
    void Reflect(FieldVisitor& v) override;

    // Layout step with the parent's rectangle known: reads back outside moves, writes the local position and
    // returns the own rectangle.
    UiRect LayoutIn(const UiRect& parentRect);

  private:
    UiRect ComputeRect(const UiRect& parentRect) const;
    Vec2 AnchorPoint(const UiRect& parentRect) const;
    void Pull(const UiRect& parentRect) const;
    void Push(const UiRect& parentRect);

    Vec2 m_AnchorMin{0.5f, 0.5f};
    Vec2 m_AnchorMax{0.5f, 0.5f};
    Vec2 m_Pivot{0.5f, 0.5f};
    Vec2 m_SizeDelta{100, 100};
    mutable Vec3 m_Anchored;
    mutable Vec3 m_WrittenLocal; // the local position this component last wrote
    mutable bool m_Synced = false;
};

} // namespace engine
