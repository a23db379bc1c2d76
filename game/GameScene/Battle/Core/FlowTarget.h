#pragma once
// The game camera: follows the active ball, widens its view while the ball flies and narrows it while the
// player holds, and sweeps round the goal when the level is won.
#include "GameCommon/SceneCommon/Battle/BattleCore/ViewEntity.h"

class HoppingBattleController;

class FlowTarget : public ViewEntity {
    HOP_COMPONENT(FlowTarget, ViewEntity)
  public:
    engine::Ref<engine::SceneObject> target2;
    float distance = 0;
    float X = 0;
    float Y = 0.8f;
    engine::Ref<engine::SceneObject> target1;
    bool IsEnd = false;

    bool sweeping() const { return IsEnd && IsFirest; }

    void OnFirstFrame() override;
    void OnAfterFrame() override;
    void Reflect(engine::FieldVisitor& v) override;

  private:
    engine::Ref<HoppingBattleController> _hoppingbattleControl;
    bool isdown = false;
    bool IsFirest = true;
};
