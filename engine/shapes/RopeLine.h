#pragma once
// Shows a rope: after every frame (physics done) copies the points of `rope` (or of the rope on the same
// scene object when unset) into the line renderer on this object, in the line's own space.
#include "engine/core/Component.h"

namespace engine {

class Rope;

class RopeLine : public Component {
    HOP_COMPONENT(RopeLine, Component)
  public:
    Ref<Rope> rope;

    void OnAfterFrame() override;
    void Reflect(FieldVisitor& v) override;
};

} // namespace engine
