#pragma once
// The root component of every level template of this game: the playing area's corners and the goal marker.
#include "GameCommon/SceneCommon/Battle/BattleCore/Battle3DScene.h"

class HoppingBattle3DScene : public Battle3DScene {
    HOP_COMPONENT(HoppingBattle3DScene, Battle3DScene)
  public:
    engine::Ref<engine::SceneObject> winPos;
    engine::Ref<engine::SceneObject> leftDown;
    engine::Ref<engine::SceneObject> rightTop;
    void Reflect(engine::FieldVisitor& v) override;
};
