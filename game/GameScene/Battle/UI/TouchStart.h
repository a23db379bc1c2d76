#pragma once
// A tap on this element starts play through the battle HUD among its ancestors.
#include "engine/core/Component.h"
#include "engine/ui/PointerReceivers.h"

class TouchStart : public engine::Component, public engine::PointerDownReceiver {
    HOP_COMPONENT(TouchStart, engine::Component)
  public:
    void OnPointerDown(const engine::PointerEvent& e) override;
};
