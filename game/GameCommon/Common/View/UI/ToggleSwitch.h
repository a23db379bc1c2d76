#pragma once
// The switch look of a toggle: its "on" part (a coloured track with the knob on the right) is shown while
// the toggle on the same object is on, its "off" part otherwise.
#include "engine/core/Component.h"

class ToggleSwitch : public engine::Component {
    HOP_COMPONENT(ToggleSwitch, engine::Component)
  public:
    engine::Ref<engine::SceneObject> onPart;
    engine::Ref<engine::SceneObject> offPart;

    void Show();
    void OnFirstFrame() override { Show(); }
    void OnAfterFrame() override { Show(); }
    void Reflect(engine::FieldVisitor& v) override;
};
