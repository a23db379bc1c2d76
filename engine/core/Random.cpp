/*
 * Steps one shared 64-bit state and scrambles its old value into 32 bits, so results repeat only
 * for the same seed and the same order of calls.
 */
#include "engine/core/Random.h"

namespace engine {

namespace {
uint64_t g_State = 0x853c49e6748fea9bULL;
constexpr uint64_t kInc = 0xda3e39cb94b95bdbULL;
} // namespace

void Random::Seed(uint64_t seed) {
    g_State = 0;
    NextU32();
    g_State += seed;
    NextU32();
}

uint32_t Random::NextU32() {
    uint64_t old = g_State;
    g_State = old * 6364136223846793005ULL + kInc;
    uint32_t xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    uint32_t rot = static_cast<uint32_t>(old >> 59u);
    // The mask turns a left shift by 32 into 0 when rot is 0.
    return (xorshifted >> rot) | (xorshifted << ((-rot) & 31));
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive)
        return minInclusive;
    // Computed in 64 bits because a span such as -2000000000 to 2000000000 does not fit an int.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(minInclusive + static_cast<int64_t>(NextU32() % span));
}

float Random::Value() {
    return static_cast<float>(NextU32() / 4294967295.0);
}

float Random::Range(float min, float max) {
    return min + (max - min) * Value();
}

} // namespace engine
