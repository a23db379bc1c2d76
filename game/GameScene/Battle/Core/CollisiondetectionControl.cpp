/*
 * Keeps a list of the block cubes inside a trigger volume and compares its size with a baseline
 * taken shortly after the start. Trigger entries and exits change the list, and the per-frame
 * check reads it until it has reported once to the battle controller through CollisonNumber. The
 * baseline is zero until wait() runs, so no report can come before then.
 */
#include "GameScene/Battle/Core/CollisiondetectionControl.h"

#include <algorithm>

#include "GameScene/Battle/Core/BattleServices.h"
#include "GameScene/Battle/Core/CubeEntity.h"
#include "GameScene/Battle/Core/HoppingBattleController.h"
#include "GameScene/Battle/Core/VulnerAbControl.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"

HOP_REGISTER(CollisiondetectionControl)

void CollisiondetectionControl::Reflect(engine::FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("thisControlVa", thisControlVa);
    v.Field("cubes", cubes);
    v.Field("SuccessEffect", SuccessEffect);
}

// Null when the battle controller is absent or of another type, so callers check it before pushing
// a number.
HoppingBattleController* CollisiondetectionControl::_HoppingBattleController() {
    return dynamic_cast<HoppingBattleController*>(battleController());
}

void CollisiondetectionControl::SendVA(int values) {
    if (HoppingBattleController* c = _HoppingBattleController())
        c->CollisonNumber.push_back(values + thisControlVa);
}

void CollisiondetectionControl::OnFirstFrame() {
    // The delay lets trigger entries fill the list first; wait() then takes its size as the full
    // count.
    InvokeMethod("wait", 0.8f);
    engine::SceneObject* parent = Owner()->Parent();
    // Inactive ones too: a segment's breakable block may come up a frame after the segment's tracker.
    VulnerAbControl* va = parent ? parent->GetInDescendants<VulnerAbControl>(true) : nullptr;
    _vulnerability = va ? va->Owner() : nullptr;
}

void CollisiondetectionControl::OnTriggerEntered(engine::Collider& other) {
    engine::SceneObject* o = other.Owner();
    if (!o)
        return;
    if (o->Layer() == HoppingBattleController::layerBlockCube()) {
        // Compared by handle: a burst of entries (a segment switched on) must not resolve the list each time.
        const engine::Handle h = o->GetHandle();
        bool tracked = o->Alive() &&
                       std::any_of(cubes.begin(), cubes.end(), [&](auto& c) { return c.GetHandle() == h; });
        if (!tracked)
            cubes.emplace_back(o);
    }
    // IsFirst makes this a one-time step: later player entries release nothing, and a cube listed
    // afterwards is not released from here.
    if (o->Layer() == HoppingBattleController::layerPlayer() && !IsFirst) {
        BattleServices::HeavyImpactHaptic();
        if (engine::SceneObject* v = _vulnerability.Get())
            v->SetActive(false);
        for (auto& c : cubes)
            if (engine::SceneObject* cube = c.Get())
                if (engine::RigidBody* r = cube->Get<engine::RigidBody>(); r && r->IsKinematic())
                    CubeEntity::Release(*r);
        IsFirst = true;
    }
}

void CollisiondetectionControl::OnTriggerLeft(engine::Collider& other) {
    engine::SceneObject* o = other.Owner();
    if (!o || o->Layer() == 9)
        return;
    const engine::Handle h = o->GetHandle();
    auto it = o->Alive()
                  ? std::find_if(cubes.begin(), cubes.end(), [&](auto& c) { return c.GetHandle() == h; })
                  : cubes.end();
    // Erasing one entry is enough, because entering never lists the same handle twice.
    if (it != cubes.end())
        cubes.erase(it);
}

void CollisiondetectionControl::OnFrame() {
    // With 120 cubes at the baseline the limit is 117.6: 118 left is still standing, 117 reports.
    // A baseline of zero never does.
    if (allnumber * 0.98f > static_cast<float>(cubes.size())) {
        if (HoppingBattleController* c = _HoppingBattleController())
            c->CollisonNumber.push_back(thisControlVa);
        SetEnabled(false);
    }
}

void CollisiondetectionControl::InstanceEffect(engine::SceneObject* other) {
    if (!OnlyFirst || !other)
        return;
    // Cleared before the effect is made, so a failed instantiation is not tried again.
    OnlyFirst = false;
    engine::Vec3 p = other->GetTransform().Position();
    engine::Vec3 toCam;
    if (engine::Camera* cam = engine::Camera::Main())
        toCam = (cam->GetTransform().Position() - p).Normalized();
    engine::SceneObject* fx =
        SuccessEffect.InstantiateAt(p + toCam + engine::Vec3(1.5f, 1, 0.5f), engine::Quat::Identity());
    if (!fx)
        return;
    engine::SceneObject* parent = other->Parent();
    engine::SceneObject* grand = parent ? parent->Parent() : nullptr;
    if (grand)
        fx->GetTransform().SetParent(&grand->GetTransform(), true);
    obj = fx;
}
