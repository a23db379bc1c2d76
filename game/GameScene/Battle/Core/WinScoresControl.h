#pragma once
// The goal column: shuffles its goal zones on the first frame and stacks them upward in the new order.
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vec.h"

class WinScoresControl : public engine::Component {
    HOP_COMPONENT(WinScoresControl, engine::Component)
  public:
    std::vector<engine::Ref<engine::SceneObject>> targets;

    void OnFirstFrame() override;
    void Reflect(engine::FieldVisitor& v) override;

  private:
    std::vector<engine::Ref<engine::SceneObject>> RandomTargets;
    engine::Vec3 starttans{0, 0.5f, 0};
};
