#pragma once
// A segment's cube tracker: counts the cubes inside its volume, releases them when the ball arrives, and
// reports the segment as wrecked once more than 2 % of them have left.
#include <vector>

#include "GameCommon/Common/Resource/TemplateObject.h"
#include "GameCommon/SceneCommon/Battle/BattleCore/ViewEntity.h"

class HoppingBattleController;

class CollisiondetectionControl : public ViewEntity {
    HOP_COMPONENT(CollisiondetectionControl, ViewEntity)
  public:
    int thisControlVa = 0;
    std::vector<engine::Ref<engine::SceneObject>> cubes;
    TemplateObject SuccessEffect;

    void SendVA(int values);
    void InstanceEffect(engine::SceneObject* other);
    void wait() { allnumber = static_cast<float>(cubes.size()); }
    float trackedAtStart() const { return allnumber; }
    bool ballArrived() const { return IsFirst; }

    void OnFirstFrame() override;
    void OnFrame() override;
    void OnTriggerEntered(engine::Collider& other) override;
    void OnTriggerLeft(engine::Collider& other) override;
    void Reflect(engine::FieldVisitor& v) override;

  private:
    HoppingBattleController* _HoppingBattleController();

    float allnumber = 0;
    bool IsFirst = false;
    bool OnlyFirst = true;
    engine::Ref<engine::SceneObject> obj;
    engine::Ref<engine::SceneObject> _vulnerability;
};
