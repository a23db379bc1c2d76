#pragma once
// A goal zone: a trigger volume that ends the level. A losing zone fails the ball at once; a winning zone
// catches and freezes it, drops the score pointer to the ball's height and declares the win 0.4 s later.
#include "GameCommon/Common/Resource/TemplateObject.h"
#include "GameCommon/SceneCommon/Battle/BattleCore/ViewEntity.h"

class HoppingBattleController;

class ResultCheck : public ViewEntity {
    HOP_COMPONENT(ResultCheck, ViewEntity)
  public:
    bool win = false;
    int Value = 0;
    TemplateObject WinPre;
    engine::Ref<engine::SceneObject> cubeNum;
    engine::Ref<engine::SceneObject> Point_Y;
    engine::Ref<engine::SceneObject> EffectObj;

    void OnFirstFrame() override;
    void OnTriggerEntered(engine::Collider& other) override;
    void Reflect(engine::FieldVisitor& v) override;

  private:
    void Win(engine::SceneObject* obj);
    engine::Routine wait(engine::Ref<engine::SceneObject> obj);
    HoppingBattleController* controller();

    engine::Ref<HoppingBattleController> _Hopping;
};
