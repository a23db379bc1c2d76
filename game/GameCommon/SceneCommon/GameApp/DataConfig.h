#pragma once
// The level configuration set in the game scene: the number of the highest level and how many distinct map
// files the levels cycle through.
#include <cstdint>

#include "engine/core/Component.h"

class DataConfig : public engine::Component {
    HOP_COMPONENT(DataConfig, engine::Component)
  public:
    static constexpr int32_t kDefaultMaxLevel = 99;
    static constexpr int32_t kDefaultLoopMaxLevel = 10;

    int32_t maxLevel() const { return m_MaxLevel; }
    void maxLevel(int32_t value) {
        if (value != m_MaxLevel)
            m_MaxLevel = value;
    }
    int32_t loopMaxLevel() const { return m_LoopMaxLevel; }
    void loopMaxLevel(int32_t value) {
        if (value != m_LoopMaxLevel)
            m_LoopMaxLevel = value;
    }

    void Reflect(engine::FieldVisitor& v) override;

  protected:
    virtual void UpdatePref() {}

  private:
    int32_t m_MaxLevel = kDefaultMaxLevel;
    int32_t m_LoopMaxLevel = kDefaultLoopMaxLevel;
};
