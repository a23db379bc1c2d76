#pragma once
// Destroys its scene object (at the end of the frame) once it has lived `lifeTime` seconds of frame time.
#include "engine/core/Component.h"

class SelfDestroy : public engine::Component {
    HOP_COMPONENT(SelfDestroy, engine::Component)
  public:
    float lifeTime = 3;
    float timer = 0;

    void OnFrame() override;
    void Reflect(engine::FieldVisitor& v) override;
};
