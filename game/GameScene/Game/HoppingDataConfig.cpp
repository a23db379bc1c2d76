#include "GameScene/Game/HoppingDataConfig.h"

#include <cmath>

HOP_REGISTER(HoppingDataConfig)

namespace {
// Equal when both round to the same value at six decimal places.
bool EqualAtSixPlaces(float a, float b) {
    const float p = std::pow(10.0f, 6.0f);
    return static_cast<int>(0.5f + p * a) == static_cast<int>(0.5f + p * b);
}
} // namespace

void HoppingDataConfig::genInterval(float value) {
    if (EqualAtSixPlaces(m_GenInterval, value))
        return;
    m_GenInterval = value;
    UpdatePref();
}

void HoppingDataConfig::Reflect(engine::FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("m_GenInterval", m_GenInterval);
}
