/*
 * Moves its own object after the ball once the battle has started, and changes the camera's field
 * of view with the pointer. While IsEnd is false it follows the targets; once IsEnd is true it
 * glides toward target2 and turns, until IsFirest is cleared and it comes to rest.
 */
#include "GameScene/Battle/Core/FlowTarget.h"

#include <algorithm>

#include "GameScene/Battle/Core/BattleServices.h"
#include "GameScene/Battle/Core/HoppingBattleController.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"

HOP_REGISTER(FlowTarget)

void FlowTarget::Reflect(engine::FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("target2", target2);
    v.Field("distance", distance);
    v.Field("X", X);
    v.Field("Y", Y);
    v.Field("target1", target1);
    v.Field("IsEnd", IsEnd);
}

void FlowTarget::OnFirstFrame() {
    _hoppingbattleControl = Owner()->GetInAncestors<HoppingBattleController>();
}

void FlowTarget::OnAfterFrame() {
    // The level may be put under its controller after this camera's first frame (the level harness does so
    // on its own first frame), so a missing controller is looked up again.
    if (!_hoppingbattleControl)
        _hoppingbattleControl = Owner()->GetInAncestors<HoppingBattleController>();
    HoppingBattleController* c = _hoppingbattleControl.Get();
    if (!c || !c->GameStarted())
        return;
    const float dt = engine::Time::Delta();
    engine::Transform& t = GetTransform();
    if (!IsEnd) {
        // Active targets pull in turn, target2 first, so a second one starts from where the first
        // left the camera. A target below y = -1 is skipped, so the camera does not follow a fall.
        // The factor 2 * dt closes about 1/30 of the gap per frame at 60 frames a second.
        for (engine::SceneObject* target : {target2.Get(), target1.Get()}) {
            if (!target || !target->ActiveInHierarchy())
                continue;
            engine::Vec3 p = target->GetTransform().Position();
            if (p.y >= -1)
                t.SetPosition(
                    engine::Vec3::Lerp(t.Position(), engine::Vec3(p.x + X, p.y + Y, p.z + distance), 2 * dt));
        }
        // The flag is true after a release and false after a press. Pointer up widens the view by
        // 14 a second to at most 82, so going from 75 to 82 takes half a second; a press narrows
        // it by 15 a second.
        if (BattleServices::PointerWentDown())
            isdown = false;
        if (BattleServices::PointerWentUp())
            isdown = true;
        if (engine::Camera* cam = Owner()->Get<engine::Camera>()) {
            if (isdown)
                cam->fieldOfView = std::min(82.f, cam->fieldOfView + 14.f * dt);
            else
                cam->fieldOfView = std::max(75.f, cam->fieldOfView - 15.f * dt);
        }
        return;
    }
    if (!IsFirest)
        return;
    engine::SceneObject* t2 = target2.Get();
    if (t2) {
        engine::Vec3 p = t2->GetTransform().Position();
        t.SetPosition(engine::Vec3::Lerp(t.Position(), engine::Vec3(0, p.y, p.z - 5), 2 * dt));
    }
    // Angles are blended as plain numbers, so a goal of 360 rather than 0 makes the camera turn
    // instead of staying put.
    const engine::Vec3 goal(0, 360, 0);
    t.SetLocalEulerAngles(engine::Vec3::Lerp(t.EulerAngles(), goal, 2 * dt));
    // The blend only creeps toward its goal, so being within 10 counts as done; sweeping() is
    // false from then on.
    if (engine::Vec3::Distance(t.EulerAngles(), goal) <= 10)
        IsFirest = false;
}
