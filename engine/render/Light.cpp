/*
 * Adds a light to its scene's RenderWorld when enabled and takes it out when disabled; color and
 * intensity are exposed through reflection.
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
    GetScene().EnsureSystem<RenderWorld>().AddLight(*this);
}
void Light::OnDisabled() {
    GetScene().EnsureSystem<RenderWorld>().RemoveLight(*this);
}

} // namespace engine
