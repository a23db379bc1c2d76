#pragma once
// A momentary linear push: direction, strength, and the speed per physics step lost by the velocity it makes.
#include "engine/math/Vec.h"

struct Force {
    engine::Vec3 dir;
    float power = 0;
    float atten = 1;
    Force() = default;
    Force(engine::Vec3 dir_, float power_) : dir(dir_), power(power_) {}
    Force(engine::Vec3 dir_, float power_, float atten_) : dir(dir_), power(power_), atten(atten_) {}
};
