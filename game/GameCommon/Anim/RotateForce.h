#pragma once
// A momentary angular push about an axis.
#include "engine/math/Vec.h"

struct RotateForce {
    engine::Vec3 axis;
    float power = 0;
    RotateForce() = default;
    RotateForce(engine::Vec3 axis_, float power_) : axis(axis_), power(power_) {}
};
