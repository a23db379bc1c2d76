#pragma once
// A toggle: a click flips it while it is interactable; every change of its state, from a click or from code,
// calls the value-changed callbacks with the new state. Its check graphic is shown while it is on.
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerReceivers.h"
#include "engine/ui/UiControl.h"
#include "engine/ui/UiSignal.h"

namespace engine {

class Toggle : public UiControl, public PointerClickReceiver {
    HOP_COMPONENT(Toggle, UiControl)
  public:
    Ref<Graphic> graphic;
    UiSignal<bool> onValueChanged;

    bool IsOn() const { return m_IsOn; }
    // Raises value-changed when the state changes.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    void OnPointerClick(const PointerEvent& e) override;
    void OnEnabled() override;
    void Reflect(FieldVisitor& v) override;

  private:
    void ShowState();
    bool m_IsOn = true;
};

} // namespace engine
