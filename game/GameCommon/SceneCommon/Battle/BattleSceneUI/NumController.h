#pragma once
// The HUD's coin and diamond counters, kept in step with the profile's change events.
#include "engine/core/Component.h"

class NumShow;

class NumController : public engine::Component {
    HOP_COMPONENT(NumController, engine::Component)
  public:
    engine::Ref<NumShow> coinText;
    engine::Ref<NumShow> diamondText;

    void Init(int coin, int diamond);
    void OnFirstFrame() override;
    void OnDestroyed() override;
    void Reflect(engine::FieldVisitor& v) override;

  private:
    int m_CoinSub = 0;
    int m_DiamondSub = 0;
};
