#pragma once
// Shows the frames per second in a text label, counted over every half second of frame time.
#include "engine/core/Component.h"
#include "engine/ui/Text.h"

class UiFPS : public engine::Component {
    HOP_COMPONENT(UiFPS, engine::Component)
  public:
    void OnFirstFrame() override;
    void OnFrame() override;
    void Reflect(engine::FieldVisitor& v) override;

  private:
    engine::Ref<engine::Text> m_Text;
    float m_UpdateTime = 0.5f;
    float m_CurTime = 0;
    int m_LastFrameCount = 0;
};
