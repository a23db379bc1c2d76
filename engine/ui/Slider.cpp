/*
 * Turns a slider's value into anchors of the fill and handle rectangles, and pointer positions
 * into values. A press or drag runs through SetFromPointer, SetNormalizedValue and SetValue, which
 * stores the limited value, moves the anchors and then calls the callbacks. The limits are public
 * fields, so Value() applies them again at each read, while the rectangles follow only when a
 * setter or OnEnabled runs ShowValue.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"

namespace engine {

HOP_REGISTER(Slider)

void Slider::Reflect(FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("minValue", minValue);
    v.Field("maxValue", maxValue);
    v.Field("wholeNumbers", wholeNumbers);
    v.Field("value", m_Value);
    v.Field("direction", direction);
    v.Field("fillRect", fillRect);
    v.Field("handleRect", handleRect);
    v.Field("onValueChanged", onValueChanged.bindings);
}

float Slider::Limit(float v) const {
    // std::clamp needs lo <= hi, so limits given in reverse order are sorted first.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    // std::clamp would pass NaN through, and as NaN differs from itself SetValue would then see a
    // change on every call.
    if (!(v == v))
        v = lo; // NaN
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

float Slider::NormalizedValue() const {
    if (maxValue == minValue)
        return 0;
    // Reversed limits work too, as both differences turn negative: from 10 to 0, a value of 7
    // gives -3 / -10 = 0.3.
    return Clamp01((Value() - minValue) / (maxValue - minValue));
}

void Slider::SetNormalizedValue(float n) {
    SetValue(LerpUnclamped(minValue, maxValue, Clamp01(n)));
}

void Slider::SetValueWithoutNotify(float v) {
    m_Value = Limit(v);
    ShowValue();
}

void Slider::SetValue(float v) {
    const float before = Value();
    SetValueWithoutNotify(v);
    // Both sides are limited values, so setting 5 on a 0 to 1 slider already at 1 calls nothing.
    if (Value() != before)
        onValueChanged.Invoke(Value());
}

void Slider::OnEnabled() {
    ShowValue();
}

void Slider::ShowValue() {
    const float n = NormalizedValue();
    const bool vertical =
        direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
    const bool reversed =
        direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    // Replaces the coordinate on the sliding axis only; the anchors across it stay as they were
    // set.
    auto along = [&](Vec2 v, float value) {
        if (vertical)
            v.y = value;
        else
            v.x = value;
        return v;
    };
    // The fill runs from the starting edge to the value: at n = 0.3 it spans 0 to 0.3, or 0.7 to 1
    // when reversed.
    if (RectTransform* fill = fillRect.Get()) {
        Vec2 mn = along(fill->AnchorMin(), reversed ? 1 - n : 0),
             mx = along(fill->AnchorMax(), reversed ? 1 : n);
        if (mn != fill->AnchorMin() || mx != fill->AnchorMax())
            fill->SetAnchors(mn, mx);
    }
    if (RectTransform* handle = handleRect.Get()) {
        const float at = reversed ? 1 - n : n;
        Vec2 mn = along(handle->AnchorMin(), at), mx = along(handle->AnchorMax(), at);
        if (mn != handle->AnchorMin() || mx != handle->AnchorMax())
            handle->SetAnchors(mn, mx);
    }
}

void Slider::SetFromPointer(Vec2 screen) {
    // The track is the parent of the fill (or of the handle), else the slider itself.
    RectTransform* track = nullptr;
    // The fill is tried first; if its parent has no RectTransform, the handle gets its turn.
    for (RectTransform* part : {fillRect.Get(), handleRect.Get()})
        if (part && part->GetTransform().Parent())
            if ((track = part->GetTransform().Parent()->Owner().GetExact<RectTransform>()))
                break;
    if (!track)
        track = Owner()->GetExact<RectTransform>();
    Vec2 local;
    if (!track || !track->ScreenToLocal(screen, local))
        return;
    const UiRect r = track->Rect();
    const bool vertical =
        direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
    const float extent = vertical ? r.height : r.width;
    if (extent <= 0)
        return;
    // r.x and r.y are measured from the pivot: on a track 200 wide with a centred pivot, local.x =
    // -40 gives (-40 + 100) / 200 = 0.3. Positions beyond the ends are clamped in
    // SetNormalizedValue.
    float n = vertical ? (local.y - r.y) / r.height : (local.x - r.x) / r.width;
    if (direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom)
        n = 1 - n;
    SetNormalizedValue(n);
}

void Slider::OnPointerDown(const PointerEvent& e) {
    if (IsInteractable())
        SetFromPointer(e.position);
}

void Slider::OnDrag(const PointerEvent& e) {
    if (IsInteractable())
        SetFromPointer(e.position);
}

} // namespace engine
