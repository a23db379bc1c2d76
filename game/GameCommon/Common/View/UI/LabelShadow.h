#pragma once
// The soft shadow of a text label: a second label behind it that follows its text and its alpha, so that
// white text reads over the 3D scene and fades with its panel.
#include "engine/core/Component.h"

namespace engine {
class Text;
}

class LabelShadow : public engine::Component {
    HOP_COMPONENT(LabelShadow, engine::Component)
  public:
    engine::Ref<engine::Text> source;
    // The shadow's own alpha at full opacity of the source.
    float shadowAlpha = -1;

    void Follow();
    void OnCreate() override;
    void OnAfterFrame() override { Follow(); }
    void Reflect(engine::FieldVisitor& v) override;
};
