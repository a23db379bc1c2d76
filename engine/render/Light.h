#pragma once
// The scene's directional light: it shines along its scene object's forward direction. The first enabled
// light is used; without one the environment's default light applies.
#include "engine/core/Component.h"

namespace engine {

class Light : public Component {
    HOP_COMPONENT(Light, Component)
  public:
    Color color{1.f, 0.97f, 0.9f, 1.f};
    float intensity = 0.85f;
    void Reflect(FieldVisitor& v) override;
    void OnEnabled() final;
    void OnDisabled() final;
};

} // namespace engine
