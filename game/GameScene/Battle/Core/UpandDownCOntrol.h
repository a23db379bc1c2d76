#pragma once
// Moving scenery: lifts its object one unit at 0.55 units per second, lowers it again, and repeats.
#include "engine/core/Component.h"
#include "engine/math/Vec.h"

class UpandDownCOntrol : public engine::Component {
    HOP_COMPONENT(UpandDownCOntrol, engine::Component)
  public:
    static constexpr float kSpeed = 0.55f;
    engine::Vec3 uppos, downpos;
    bool isup = true;
    bool isdown = false;

    void OnFirstFrame() override;
    void OnFrame() override;
    void Reflect(engine::FieldVisitor& v) override;
};
