#pragma once
// An on-screen finger for screen recordings: follows the pointer and plays its "Click" state on a press.
#include "engine/core/Component.h"

namespace engine {
class Animator;
}

class FingerShow : public engine::Component {
    HOP_COMPONENT(FingerShow, engine::Component)
  public:
    void OnFirstFrame() override;
    void OnFrame() override;

  private:
    engine::Ref<engine::Animator> m_Animator;
};
