#pragma once
// Pulses a text label between two colours: it eases toward endColor, then back toward startColor, and over.
#include "engine/core/Component.h"
#include "engine/math/Vec.h"

namespace engine {
class Text;
}

class TouchSanControl : public engine::Component {
    HOP_COMPONENT(TouchSanControl, engine::Component)
  public:
    float speed = 5;
    engine::Color endColor = engine::Color::White();
    engine::Color startColor = engine::Color::White();

    void OnFirstFrame() override;
    void OnFrame() override;
    void Reflect(engine::FieldVisitor& v) override;

  private:
    engine::Ref<engine::Text> _text;
    bool isa = true;
    bool isb = false;
};
