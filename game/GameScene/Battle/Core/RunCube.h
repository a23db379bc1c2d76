#pragma once
// A marker component of level scenes; it has no behaviour.
#include "engine/core/Component.h"
#include "engine/math/Vec.h"

class RunCube : public engine::Component {
    HOP_COMPONENT(RunCube, engine::Component)
  private:
    engine::Vec3 VECTORUP;
};
