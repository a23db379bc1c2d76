/*
 * Moves the content by setting its anchored y to its unscrolled y plus an offset that is kept
 * between 0 and MaxOffset. Drags and ShowChild both go through SetOffset, which does the clamping.
 * The unscrolled y is read once, before the first move, and all later positions are worked out
 * from it.
 */
#include "GameCommon/Common/View/UI/DragScroll.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

HOP_REGISTER(DragScroll)

void DragScroll::Reflect(engine::FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("content", content);
}

float DragScroll::BaseY() {
    // The content's place in the template is the unscrolled one.
    if (!m_HasBase)
        if (engine::RectTransform* c = content.Get()) {
            m_BaseY = c->AnchoredPosition().y;
            m_HasBase = true;
        }
    return m_BaseY;
}

float DragScroll::MaxOffset() const {
    engine::RectTransform* c = content.Get();
    engine::RectTransform* own = Get<engine::RectTransform>();
    if (!c || !own)
        return 0;
    // The gap above the content is repeated below it at the end of the scroll. With a base y of
    // -20, content of 1000 and a view of 600, the limit is 1000 - 600 + 40 = 440. Content that
    // fits gives 0.
    return std::max(0.f, c->SizeDelta().y - own->Size().y - 2 * m_BaseY);
}

void DragScroll::SetOffset(float offset) {
    // Must come before MaxOffset, which reads m_BaseY without filling it in.
    BaseY();
    m_Offset = std::clamp(offset, 0.f, MaxOffset());
    if (engine::RectTransform* c = content.Get()) {
        engine::Vec2 p = c->AnchoredPosition();
        c->SetAnchoredPosition(engine::Vec2(p.x, m_BaseY + m_Offset));
    }
}

void DragScroll::ShowChild(engine::RectTransform& child) {
    engine::RectTransform* own = Get<engine::RectTransform>();
    if (!own)
        return;
    BaseY();
    // The child's top below the content's top, and the visible height.
    const float top = -child.AnchoredPosition().y - child.SizeDelta().y * 0.5f;
    const float bottom = top + child.SizeDelta().y;
    const float view = own->Size().y;
    // Scrolls by the least that is needed, and not at all for a child already in view. With a view
    // of 600 and a base y of -20, a child whose bottom is at 900 gives an offset of 900 - 600 + 20
    // = 320.
    if (top < m_Offset)
        SetOffset(top);
    else if (bottom > m_Offset + view + m_BaseY)
        SetOffset(bottom - view - m_BaseY);
}

void DragScroll::OnPointerDown(const engine::PointerEvent& e) {
    m_LastPointer = e.position;
}

void DragScroll::OnDrag(const engine::PointerEvent& e) {
    engine::RectTransform* own = Get<engine::RectTransform>();
    engine::Canvas* canvas = own ? own->RootCanvas() : nullptr;
    // Pointer positions are in screen pixels and offsets in canvas units: at a scale factor of
    // 1.5, a drag of 30 pixels scrolls 20 units.
    const float scale = canvas && canvas->ScaleFactor() > 0 ? canvas->ScaleFactor() : 1.f;
    // Screen y grows upwards: dragging up moves the content up, showing later rows.
    SetOffset(m_Offset + (e.position.y - m_LastPointer.y) / scale);
    // Updated even when the offset was clamped, so a drag past the end scrolls back as soon as it
    // turns round.
    m_LastPointer = e.position;
}
