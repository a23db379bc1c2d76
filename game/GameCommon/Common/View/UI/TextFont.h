#pragma once
// Holds the text label of its scene object for templates that style labels; it has no behaviour.
#include "engine/core/Component.h"

namespace engine {
class Text;
}

class TextFont : public engine::Component {
    HOP_COMPONENT(TextFont, engine::Component)
  public:
    void Reflect(engine::FieldVisitor& v) override;

  private:
    engine::Text* text();
    engine::Ref<engine::Text> m_Text;
};
