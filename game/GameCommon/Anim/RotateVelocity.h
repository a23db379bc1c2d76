#pragma once
// One live angular velocity of a RotateAnim: radians per second about a unit axis.
#include "engine/math/Vec.h"

struct RotateVelocity {
    engine::Vec3 axis;
    float v = 0;
    RotateVelocity() = default;
    RotateVelocity(engine::Vec3 axis_, float v_) : axis(axis_.Normalized()), v(v_) {}
    void Atten(float f) { v -= f; }
};
