#include "GameScene/Battle/Core/LevelsManagers.h"

#include "GameScene/Battle/Core/CollisiondetectionControl.h"
#include "GameScene/Battle/Core/HoppingBattleController.h"
#include "GameScene/Battle/Core/MoveDownControl.h"
#include "GameScene/Battle/Core/PlayerControl.h"
#include "engine/core/SceneObject.h"

HOP_REGISTER(LevelsManagers)

void LevelsManagers::Reflect(engine::FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("firstLevel", firstLevel);
    v.Field("twoLevel", twoLevel);
    v.Field("threeLevel", threeLevel);
    v.Field("fourLevel", fourLevel);
    v.Field("WinPre", WinPre);
    v.Field("Distance", Distance);
    v.Field("parents", parents);
}

HoppingBattleController* LevelsManagers::_hoppingcontrol() {
    return dynamic_cast<HoppingBattleController*>(battleController());
}

engine::SceneObject* LevelsManagers::Lay(const TemplateObject& t, bool active) {
    engine::CloneOptions o;
    o.parent = parents.Get();
    return active ? t.Instantiate(o) : t.InstantiateInactive(o);
}

void LevelsManagers::OnFirstFrame() {
    // The goal and the later segments come into play one after another, so they are made inactive and go
    // live only when they do.
    _winpre = Lay(WinPre, false);

    float z = 0;
    if (HoppingBattleController* c = _hoppingcontrol())
        if (PlayerControl* pc = c->playerControl())
            if (engine::Transform* end = pc->ropeEnd())
                z = end->Position().z;
    firestPos = engine::Vec3(0, 0.88f, z + 3.5f);

    _firstObj = Lay(firstLevel, true);
    if (_firstObj)
        _firstObj->GetTransform().SetPosition(firestPos);
    Chain();
    StartRoutine(LayLaterSegments());
}

engine::Routine LevelsManagers::LayLaterSegments() {
    // The later segments are first needed seconds into play: one is laid a frame after the first, so that
    // the level's first frame does not clone the whole course.
    const TemplateObject* sources[3] = {&twoLevel, &threeLevel, &fourLevel};
    engine::Ref<engine::SceneObject>* slots[3] = {&_twoObj, &_threeObj, &_fourObj};
    for (int i = 0; i < 3; ++i) {
        co_await engine::NextFrame{};
        *slots[i] = Lay(*sources[i], false);
        Chain();
    }
}

void LevelsManagers::Chain() {
    engine::SceneObject* segs[4] = {_firstObj.Get(), _twoObj.Get(), _threeObj.Get(), _fourObj.Get()};
    engine::SceneObject* next[4] = {_twoObj.Get(), _threeObj.Get(), _fourObj.Get(), _winpre.Get()};
    for (int i = 0; i < 4; ++i) {
        if (!segs[i])
            continue;
        if (MoveDownControl* m = segs[i]->Get<MoveDownControl>()) {
            m->nextlevel = next[i];
            m->Distance = Distance;
        }
        if (auto* cd = segs[i]->GetInDescendants<CollisiondetectionControl>(true))
            cd->thisControlVa = i + 1;
    }
}
