/*
 * Fills a loading slider from where it stands to full, mirrors it as a percentage and reports the
 * end. A routine moves the slider frame by frame while a separate timed call delivers the
 * callback, so the callback does not depend on a slider being set.
 */
#include "GameCommon/Common/View/UI/SliderAnim.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

HOP_REGISTER(SliderAnim)

void SliderAnim::Reflect(engine::FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("loadingSlider", loadingSlider);
    v.Field("loadingProgressText", loadingProgressText);
}

void SliderAnim::PlaySlider(float time, Callback onEnd) {
    m_OnEnd = std::move(onEnd);
    Invoke(time, [this] { CallBack(); });
    Owner()->SetActive(true);
    StartRoutine(PlaySlider(time));
}

void SliderAnim::Stop() {
    StopAllRoutines();
    CancelInvokes();
    m_OnEnd = nullptr;
}

float SliderAnim::Value() const {
    const engine::Slider* s = loadingSlider.Get();
    return s ? s->Value() : 0.f;
}

void SliderAnim::CallBack() {
    if (m_OnEnd)
        m_OnEnd();
}

engine::Routine SliderAnim::PlaySlider(float time) {
    // The fill covers only what is left: starting at 0.4, half the time gives 0.4 + 0.6 * 0.5 =
    // 0.7.
    const float initValue = loadingSlider ? loadingSlider->Value() : 0.f;
    float timer = 0;
    while (timer < time) {
        timer += engine::Time::Delta();
        const float k = std::clamp(time > 0 ? timer / time : 1.f, 0.f, 1.f);
        SetSliderValue(initValue + (1 - initValue) * k);
        co_await engine::NextFrame{};
    }
}

std::string SliderAnim::FormatPercent(float value) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f%%", static_cast<double>(value) * 100.0);
    return buf;
}

void SliderAnim::SetSliderValue(float value) {
    // Smaller values are raised to 0.07 for both slider and text, so ResetAnim shows 7.0% rather
    // than zero.
    const float v = std::max(value, 0.07f);
    if (engine::Slider* s = loadingSlider.Get())
        s->SetValue(v);
    if (engine::Text* t = loadingProgressText.Get())
        t->text = FormatPercent(v);
}
