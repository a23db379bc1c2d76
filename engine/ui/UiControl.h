#pragma once
// Base of the UI controls that the player operates (buttons, toggles, sliders): a control that is not
// interactable ignores presses.
#include "engine/core/Component.h"

namespace engine {

class UiControl : public Component {
    HOP_COMPONENT(UiControl, Component)
  public:
    bool interactable = true;

    bool IsInteractable() const { return interactable && IsActiveAndEnabled(); }
    void SetInteractable(bool v) { interactable = v; }
    void Reflect(FieldVisitor& v) override;
};

} // namespace engine
