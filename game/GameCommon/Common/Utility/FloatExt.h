#pragma once
// Comparison and rounding of floats and vectors to a number of decimal places.
#include <cstdint>

#include "engine/math/Vec.h"

class FloatExt {
  public:
    FloatExt() = delete;

    // Equal to 6 decimal places.
    static bool EqualWith(float f1, float f2);
    static bool EqualWith(engine::Vec3 f1, engine::Vec3 f2);
    // Equal after rounding both to `round` decimal places (half up).
    static bool FloatCompare(float f1, float f2, int round);
    static float Round(float f, int round);

    // Truncation toward zero into 64 bits, saturating instead of overflowing (NaN gives 0).
    static int64_t TruncateLong(double d);
};
