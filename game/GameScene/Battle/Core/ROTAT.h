#pragma once
// Moving scenery: spins its object by 2 degrees per rendered frame about its own x axis.
#include "engine/core/Component.h"

class ROTAT : public engine::Component {
    HOP_COMPONENT(ROTAT, engine::Component)
  public:
    static constexpr float kDegreesPerFrame = 2;
    void OnFrame() override;
};
