#pragma once
// A pop-up label of a signed change ("+5" in green, "-3" in red) that slides from one place to another.
#include "engine/core/Component.h"
#include "engine/math/Curve.h"
#include "engine/math/Vec.h"

namespace engine {
class Text;
}
class UIAnim;

class AddNumAnim : public engine::Component {
    HOP_COMPONENT(AddNumAnim, engine::Component)
  public:
    engine::Ref<engine::Text> addNumText;
    engine::Color addColor{0, 1, 0, 1};
    engine::Color minusColor{1, 0, 0, 1};
    float animTime = 0.2f;
    engine::Curve animCurve;
    engine::Vec2 beginPos, endPos;

    void Show(int num);
    void Reflect(engine::FieldVisitor& v) override;

  private:
    engine::Ref<UIAnim> m_UIAnim;
};
