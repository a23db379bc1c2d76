#pragma once
// A slider: a value kept within [minValue, maxValue] (whole numbers optionally), shown by a fill rectangle
// and a handle; pressing or dragging on it sets the value from the pointer. Every change calls the
// value-changed callbacks with the new value.
#include "engine/ui/PointerReceivers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiControl.h"
#include "engine/ui/UiSignal.h"

namespace engine {

enum class SliderDirection { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

class Slider : public UiControl, public PointerDownReceiver, public PointerDragReceiver {
    HOP_COMPONENT(Slider, UiControl)
  public:
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    SliderDirection direction = SliderDirection::LeftToRight;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    UiSignal<float> onValueChanged;

    float Value() const { return Limit(m_Value); }
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float NormalizedValue() const;
    void SetNormalizedValue(float n);

    void OnPointerDown(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnEnabled() override;
    void Reflect(FieldVisitor& v) override;

  private:
    float Limit(float v) const;
    void ShowValue();
    void SetFromPointer(Vec2 screen);
    float m_Value = 0;
};

} // namespace engine
