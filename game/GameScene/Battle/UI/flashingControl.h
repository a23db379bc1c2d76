#pragma once
// Pulses an image between its own colour and endColor, easing toward one and then back toward the other.
#include "engine/core/Component.h"
#include "engine/math/Vec.h"

namespace engine {
class Image;
}

class flashingControl : public engine::Component {
    HOP_COMPONENT(flashingControl, engine::Component)
  public:
    float speed = 5;
    engine::Color endColor = engine::Color::White();

    void OnFirstFrame() override;
    void OnFrame() override;
    void Reflect(engine::FieldVisitor& v) override;

  private:
    engine::Ref<engine::Image> _image;
    engine::Color startColor;
    bool isa = true;
    bool isb = false;
};
