#pragma once
// Spins its object every frame by `speed` degrees about an axis through its own position, given in world
// axes or in the object's own axes. The rate is per frame.
#include "engine/core/Component.h"
#include "engine/math/Vec.h"

class SelfRotate : public engine::Component {
    HOP_COMPONENT(SelfRotate, engine::Component)
  public:
    float speed = 1;
    engine::Vec3 axis{0, 0, -1};
    float angle = 0;
    bool worldRotate = true;

    void OnFrame() override;
    void Reflect(engine::FieldVisitor& v) override;
};
