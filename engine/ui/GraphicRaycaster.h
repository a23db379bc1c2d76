#pragma once
// Lets the graphics of its canvas receive pointer input; disabling it makes the whole canvas transparent
// to the pointer.
#include "engine/core/Component.h"

namespace engine {

class GraphicRaycaster : public Component {
    HOP_COMPONENT(GraphicRaycaster, Component)
  public:
    void OnEnabled() override;
};

} // namespace engine
