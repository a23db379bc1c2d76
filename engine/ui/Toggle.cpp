/*
 * Keeps an on/off state and mirrors it in the enabled flag of the check graphic. Clicks go through
 * SetIsOn, which ignores an unchanged state.
 */
#include "engine/ui/Toggle.h"

namespace engine {

HOP_REGISTER(Toggle)

void Toggle::Reflect(FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("isOn", m_IsOn);
    v.Field("graphic", graphic);
    v.Field("onValueChanged", onValueChanged.bindings);
}

void Toggle::OnEnabled() {
    ShowState();
}

void Toggle::ShowState() {
    if (Graphic* g = graphic.Get(); g && g->Enabled() != m_IsOn)
        g->SetEnabled(m_IsOn);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    m_IsOn = on;
    ShowState();
}

void Toggle::SetIsOn(bool on) {
    if (on == m_IsOn)
        return;
    SetIsOnWithoutNotify(on);
    // The state is stored and shown first, so callbacks reading IsOn() see the new value.
    onValueChanged.Invoke(on);
}

void Toggle::OnPointerClick(const PointerEvent&) {
    if (IsInteractable())
        SetIsOn(!m_IsOn);
}

} // namespace engine
