#pragma once
// Layout helpers for UI rectangles.
#include "engine/core/Component.h"

namespace engine {
class RectTransform;
}

class UIUtility : public engine::Component {
    HOP_COMPONENT(UIUtility, engine::Component)
  public:
    // Makes the rectangle fill its parent exactly (anchors 0..1, zero offsets).
    static void SetUIStretchAll(engine::RectTransform* rt);
};
