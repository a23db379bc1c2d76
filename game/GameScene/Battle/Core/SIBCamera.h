#pragma once
// A simple overhead follower of the swing hub at a fixed height.
#include "engine/core/Component.h"

class HoppingBattleController;

class SIBCamera : public engine::Component {
    HOP_COMPONENT(SIBCamera, engine::Component)
  public:
    HoppingBattleController* battleController();
    void OnFirstFrame() override;
    void OnFrame() override;

  private:
    engine::Ref<HoppingBattleController> m_BattleController;
    float m_PosY = 0;
};
