#pragma once
// The engine's one seedable random generator (a small PCG), so runs are reproducible for a seed.
#include <cstdint>

namespace engine {

class Random {
  public:
    static void Seed(uint64_t seed);
    static uint32_t NextU32();
    // Uniform integer in [minInclusive, maxExclusive); returns min when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // Uniform float in [min, max].
    static float Range(float min, float max);
    static float Value(); // [0, 1]
};

} // namespace engine
