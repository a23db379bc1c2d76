#pragma once
// A block whose cubes stay in place until at least one of them has been hit by the ball.
#include "GameScene/Battle/Core/BlockEntity.h"

class MeshBlockEntity : public BlockEntity {
    HOP_COMPONENT(MeshBlockEntity, BlockEntity)
  public:
    bool someChildBeHit = false;
    void Reflect(engine::FieldVisitor& v) override {
        Super::Reflect(v);
        v.Field("someChildBeHit", someChildBeHit);
    }
};
