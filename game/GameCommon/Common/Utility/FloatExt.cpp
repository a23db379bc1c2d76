/*
 * Compares and rounds floats by scaling them with a power of ten, adding 0.5 and truncating to a
 * 64-bit integer.
 */
#include "GameCommon/Common/Utility/FloatExt.h"

#include <cmath>
#include <limits>

namespace {
float Power(int round) {
    return static_cast<float>(std::pow(10.0, round));
}
} // namespace

int64_t FloatExt::TruncateLong(double d) {
    if (std::isnan(d))
        return 0;
    // As a double this literal is 2^63, one past the largest int64_t; casting a value outside the
    // range would be undefined.
    if (d >= 9223372036854775807.0)
        return std::numeric_limits<int64_t>::max();
    if (d <= -9223372036854775808.0)
        return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(d);
}

bool FloatExt::EqualWith(float f1, float f2) {
    return FloatCompare(f1, f2, 6);
}

bool FloatExt::EqualWith(engine::Vec3 f1, engine::Vec3 f2) {
    return FloatCompare(f1.x, f2.x, 6) && FloatCompare(f1.y, f2.y, 6) && FloatCompare(f1.z, f2.z, 6);
}

bool FloatExt::FloatCompare(float f1, float f2, int round) {
    const float p = Power(round);
    // With round 2, 1.231 and 1.234 both become 123 and are equal, while 1.236 becomes 124.
    return TruncateLong(0.5 + p * f1) == TruncateLong(0.5 + p * f2);
}

float FloatExt::Round(float f, int round) {
    const float p = Power(round);
    return static_cast<float>(TruncateLong(0.5 + p * f)) / p;
}
