#pragma once
// The game's level configuration, with the interval setting of the level generator.
#include "GameCommon/SceneCommon/GameApp/DataConfig.h"

class HoppingDataConfig : public DataConfig {
    HOP_COMPONENT(HoppingDataConfig, DataConfig)
  public:
    float genInterval() const { return m_GenInterval; }
    void genInterval(float value);

    void Reflect(engine::FieldVisitor& v) override;

  private:
    float m_GenInterval = 3.0f;
};
