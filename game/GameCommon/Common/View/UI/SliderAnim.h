#pragma once
// Drives the loading slider of a cover: from its current value to full over a time, with the progress text
// showing the value as a percentage, then calls back.
#include <string>

#include "GameCommon/Common/Utility/Callback.h"
#include "engine/core/Component.h"

namespace engine {
class Slider;
class Text;
} // namespace engine

class SliderAnim : public engine::Component {
    HOP_COMPONENT(SliderAnim, engine::Component)
  public:
    engine::Ref<engine::Slider> loadingSlider;
    engine::Ref<engine::Text> loadingProgressText;

    void PlaySlider(float time, Callback onEnd);
    void SetSliderValue(float value);
    void ResetAnim() { SetSliderValue(0); }
    // Stops a fill under way where it stands; its end callback is dropped.
    void Stop();
    float Value() const;
    // The percentage text of a value, with one decimal ("7.0%").
    static std::string FormatPercent(float value);

    void OnDestroyed() override { m_OnEnd = nullptr; }
    void Reflect(engine::FieldVisitor& v) override;

  private:
    engine::Routine PlaySlider(float time);
    void CallBack();
    Callback m_OnEnd;
};
