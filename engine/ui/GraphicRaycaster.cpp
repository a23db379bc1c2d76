/*
 * Enabling the component requests the scene's UiEventSystem and ignores the result.
 */
#include "engine/ui/GraphicRaycaster.h"

#include "engine/ui/UiEventSystem.h"

namespace engine {

HOP_REGISTER(GraphicRaycaster)

void GraphicRaycaster::OnEnabled() {
    UiEventSystem::Of(GetScene());
}

} // namespace engine
