#pragma once
// Base of every gameplay entity of a level: finds the battle controller that owns it and offers one
// initialisation step that the controller calls once the level is set up.
#include "engine/core/Component.h"

class BattleController;

class ViewEntity : public engine::Component {
    HOP_COMPONENT(ViewEntity, engine::Component)
  public:
    // The nearest battle controller on this object or its ancestors, cached while it exists.
    BattleController* battleController();
    virtual void OnInit() {}

  protected:
    ViewEntity() = default;

  private:
    engine::Ref<BattleController> m_BattleController;
};
