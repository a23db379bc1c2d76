/*
 * Holds the overlap list that the trigger callbacks maintain and that other code can only read.
 */
#pragma once
// A probe volume that lists the colliders of chosen layers overlapping it.
#include <vector>

#include "engine/core/Component.h"

class OverlapDetecter : public engine::Component {
    HOP_COMPONENT(OverlapDetecter, engine::Component)
  public:
    // A mask of layers, not a layer index; at the default 0 no layer is selected.
    int checkLayer = 0;

    // This is the live list, not a copy: a trigger callback may change it, so do not keep
    // iterators into it across physics steps.
    const std::vector<engine::Ref<engine::Collider>>& overlapColliders() const { return m_OverlapColliders; }
    int overlapCollidersCount() const { return static_cast<int>(m_OverlapColliders.size()); }

    void OnCreate() override;
    void OnTriggerEntered(engine::Collider& other) override;
    void OnTriggerLeft(engine::Collider& other) override;
    void Reflect(engine::FieldVisitor& v) override;

  private:
    std::vector<engine::Ref<engine::Collider>> m_OverlapColliders;
};
