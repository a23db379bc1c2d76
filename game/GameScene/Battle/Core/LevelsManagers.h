#pragma once
// Builds the course at the start of a level: the first segment ahead of the ball and the goal column hidden
// on its first frame, the other three hidden over the frames after it, chained so that each segment places
// the next one.
#include "GameCommon/Common/Resource/TemplateObject.h"
#include "GameCommon/SceneCommon/Battle/BattleCore/ViewEntity.h"

class HoppingBattleController;

class LevelsManagers : public ViewEntity {
    HOP_COMPONENT(LevelsManagers, ViewEntity)
  public:
    TemplateObject firstLevel;
    TemplateObject twoLevel;
    TemplateObject threeLevel;
    TemplateObject fourLevel;
    TemplateObject WinPre;
    float Distance = 3.5f;
    engine::Ref<engine::SceneObject> parents;

    engine::SceneObject* firstobj() const { return _firstObj.Get(); }
    engine::SceneObject* twoobj() const { return _twoObj.Get(); }
    engine::SceneObject* threeobj() const { return _threeObj.Get(); }
    engine::SceneObject* fourobj() const { return _fourObj.Get(); }
    engine::SceneObject* winobj() const { return _winpre.Get(); }
    engine::Vec3 firstPos() const { return firestPos; }

    void OnFirstFrame() override;
    void Reflect(engine::FieldVisitor& v) override;

  private:
    HoppingBattleController* _hoppingcontrol();
    // Clones a part of the course under `parents`, active or not.
    engine::SceneObject* Lay(const TemplateObject& t, bool active);
    engine::Routine LayLaterSegments();
    // Links each segment laid to the next one (the goal after the last) and numbers them.
    void Chain();

    engine::Vec3 firestPos;
    engine::Ref<engine::SceneObject> _firstObj, _twoObj, _threeObj, _fourObj, _winpre;
};
