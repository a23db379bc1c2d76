#pragma once
// Plays the click sound of the button or toggle on its scene object, and makes the control unresponsive for
// Interval seconds after each press so that a double press is not received twice.
#include <memory>

#include "engine/core/Component.h"

namespace engine {
class AudioClip;
class Button;
class Toggle;
} // namespace engine

class ButtonSFX : public engine::Component {
    HOP_COMPONENT(ButtonSFX, engine::Component)
  public:
    static constexpr float Interval = 0.5f;
    bool InBlock = false;

    const std::shared_ptr<engine::AudioClip>& publicClip() const { return clip; }
    void publicClip(std::shared_ptr<engine::AudioClip> c) { clip = std::move(c); }
    void LoadAudio();

    void OnCreate() override;
    void OnEnabled() override;
    void OnFirstFrame() override;
    void Reflect(engine::FieldVisitor& v) override;

  private:
    void OnClick();
    void OnToggleChanged(bool isOn);
    void Block();
    void OnReset();

    std::shared_ptr<engine::AudioClip> clip;
    engine::Ref<engine::Button> m_Button;
    engine::Ref<engine::Toggle> m_Toggle;
};
