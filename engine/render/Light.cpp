/*
 * Registers the light component, exposes its colour and intensity as named fields, and lists it in
 * its scene's render world while enabled.
 */
#include "engine/render/Light.h"

#include "engine/core/SceneObject.h"
#include "engine/render/RenderWorld.h"

namespace engine {

HOP_REGISTER(Light)

void Light::Reflect(FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("color", color);
    v.Field("intensity", intensity);
}

void Light::OnEnabled() {
    RenderWorld::Of(GetScene()).AddLight(*this);
}
void Light::OnDisabled() {
    RenderWorld::Of(GetScene()).RemoveLight(*this);
}

} // namespace engine
