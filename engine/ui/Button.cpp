/*
 * Runs the click callbacks for pointer clicks and for code alike, through one interactable check
 * in Press.
 */
#include "engine/ui/Button.h"

namespace engine {

HOP_REGISTER(Button)

void Button::Reflect(FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("onClick", onClick.bindings);
}

void Button::Press() {
    if (IsInteractable())
        onClick.Invoke();
}

void Button::OnPointerClick(const PointerEvent&) {
    Press();
}

} // namespace engine
