#pragma once
// The score pointer of a winning zone: remembers the value of the last goal zone it entered and writes it
// into the controller's score once.
#include "GameCommon/SceneCommon/Battle/BattleCore/ViewEntity.h"

class ResultCheck;
class HoppingBattleController;

class PointerControl : public ViewEntity {
    HOP_COMPONENT(PointerControl, ViewEntity)
  public:
    void Score();
    void Wait();
    int value() const { return m_value; }

    void OnFirstFrame() override;
    void OnTriggerEntered(engine::Collider& other) override;

  private:
    engine::Ref<ResultCheck> _result;
    int m_value = 0;
    engine::Ref<HoppingBattleController> _hoppingBattleController;
    bool IsFirst = true;
};
