#pragma once
// Sets the on-screen finger's "IsUp" trigger when the pointer lifts.
#include "engine/core/Component.h"

namespace engine {
class Animator;
}

class FingerControl : public engine::Component {
    HOP_COMPONENT(FingerControl, engine::Component)
  public:
    engine::Ref<engine::Animator> anim;
    void OnFirstFrame() override;
    void OnFrame() override;
    void Reflect(engine::FieldVisitor& v) override;
};
