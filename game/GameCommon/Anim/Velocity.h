#pragma once
// One live linear velocity of a TranslateAnim: speed along a direction, decaying by atten per physics step,
// with a bonus (tempValue) that counts for the next physics step only.
#include "engine/math/Vec.h"

class Velocity {
  public:
    engine::Vec3 dir;
    float v = 0;
    float atten = 1;
    float tempValue = 0;

    Velocity() = default;
    // The direction is normalised; the original speed stays 0.
    Velocity(engine::Vec3 dir_, float v_) : dir(dir_.Normalized()), v(v_) {}
    Velocity(engine::Vec3 dir_, float v_, float atten_) : dir(dir_), v(v_), atten(atten_), m_OriginalV(v_) {}

    float originalV() const { return m_OriginalV; }
    void Atten() { v -= atten; }

  private:
    float m_OriginalV = 0;
};
