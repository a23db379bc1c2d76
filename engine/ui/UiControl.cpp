/*
 * Registers the control base and exposes its interactable flag to reflection.
 */
#include "engine/ui/UiControl.h"

namespace engine {

HOP_REGISTER(UiControl)

void UiControl::Reflect(FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("interactable", interactable);
}

} // namespace engine
