#pragma once
// An editor-only position marker drawn as a coloured cube in the editor view; no effect in a running game.
#include "engine/core/Component.h"
#include "engine/math/Vec.h"

class BattleMapEditorPositionSign : public engine::Component {
    HOP_COMPONENT(BattleMapEditorPositionSign, engine::Component)
  public:
    engine::Color color{0, 1, 0, 1};
    void Reflect(engine::FieldVisitor& v) override;
};
