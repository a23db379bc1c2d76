#pragma once
// Lays out the active children of its element in rows of `columns` cells from the top centre down, in
// sibling order, and sizes its own rectangle's height to the rows (for a scrolling list).
#include "engine/core/Component.h"
#include "engine/math/Vec.h"

class ChildGrid : public engine::Component {
    HOP_COMPONENT(ChildGrid, engine::Component)
  public:
    int columns = 4;
    engine::Vec2 cellSize{200, 200};
    engine::Vec2 spacing{20, 20};

    // Places the children now; also run after every frame.
    void Arrange();
    void OnAfterFrame() override { Arrange(); }
    void OnFirstFrame() override { Arrange(); }
    void Reflect(engine::FieldVisitor& v) override;
};
