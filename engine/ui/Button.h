#pragma once
// A button: a press and release on it calls its click callbacks, while it is interactable.
#include "engine/ui/PointerReceivers.h"
#include "engine/ui/UiControl.h"
#include "engine/ui/UiSignal.h"

namespace engine {

class Button : public UiControl, public PointerClickReceiver {
    HOP_COMPONENT(Button, UiControl)
  public:
    UiSignal<> onClick;

    // Clicks the button from code (ignored while it is not interactable).
    void Press();
    void OnPointerClick(const PointerEvent& e) override;
    void Reflect(FieldVisitor& v) override;
};

} // namespace engine
