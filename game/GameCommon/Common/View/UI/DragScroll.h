#pragma once
// Scrolls a content element up and down inside this element by dragging, kept within the content's height;
// a press that does not move stays a press on whatever it hit (the drag is read from this element's
// pointer events, which the UI event system sends to the nearest receiver among the pressed element's
// ancestors).
#include "engine/core/Component.h"
#include "engine/math/Vec.h"
#include "engine/ui/PointerReceivers.h"

namespace engine {
class RectTransform;
}

class DragScroll : public engine::Component,
                   public engine::PointerDownReceiver,
                   public engine::PointerDragReceiver {
    HOP_COMPONENT(DragScroll, engine::Component)
  public:
    engine::Ref<engine::RectTransform> content;

    // The scroll offset in canvas units from the top (0 shows the first row).
    float offset() const { return m_Offset; }
    void SetOffset(float offset);
    // The farthest the content can scroll.
    float MaxOffset() const;
    // Scrolls so that a child's cell is in view.
    void ShowChild(engine::RectTransform& child);

    void OnPointerDown(const engine::PointerEvent& e) override;
    void OnDrag(const engine::PointerEvent& e) override;
    void Reflect(engine::FieldVisitor& v) override;

  private:
    float m_Offset = 0;
    float BaseY();
    float m_BaseY = 0;
    bool m_HasBase = false;
    engine::Vec2 m_LastPointer;
};
