/*
 * Sorts out what happens when the player's ball enters a goal zone. A losing zone reports the
 * failure to the ball right away. A winning zone goes through Win(), which switches on the effects
 * and speeds the ball up, and then through the routine wait(), which scores, freezes the ball and
 * reports the win in timed steps. OnFirstFrame() prepares for this by hiding the effect and the
 * pointer until they are needed.
 */
#include "GameScene/Battle/Core/ResultCheck.h"

#include <cmath>

#include "GameCommon/SceneCommon/Battle/BattleCore/Battle3DScene.h"
#include "GameScene/Battle/Core/BallEntity.h"
#include "GameScene/Battle/Core/BattleServices.h"
#include "GameScene/Battle/Core/DebrisControl.h"
#include "GameScene/Battle/Core/FlowTarget.h"
#include "GameScene/Battle/Core/HoppingBattleController.h"
#include "GameScene/Battle/Core/PointerControl.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

HOP_REGISTER(ResultCheck)

namespace {
// How far into the losing zone a falling body is still simulated.
constexpr float kOutOfPlayDepth = 1.f;
} // namespace

void ResultCheck::Reflect(engine::FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("win", win);
    v.Field("Value", Value);
    v.Field("WinPre", WinPre);
    v.Field("cubeNum", cubeNum);
    v.Field("Point_Y", Point_Y);
    v.Field("EffectObj", EffectObj);
}

HoppingBattleController* ResultCheck::controller() {
    // The lookup is repeated while the Ref is empty, so callers do not depend on OnFirstFrame()
    // having run.
    if (!_Hopping)
        _Hopping = Owner()->GetInAncestors<HoppingBattleController>();
    return _Hopping.Get();
}

void ResultCheck::OnFirstFrame() {
    _Hopping = Owner()->GetInAncestors<HoppingBattleController>();
    if (engine::SceneObject* c = cubeNum.Get())
        if (DebrisControl* d = c->Get<DebrisControl>())
            d->SetMeshCollider(false);
    if (engine::SceneObject* e = EffectObj.Get())
        e->SetActive(false);
    if (engine::SceneObject* p = Point_Y.Get(); p && p->ActiveSelf())
        p->SetActive(false);
    // A body that has fallen well into the lowest losing zone (the one below the course) is out of play: the
    // physics world stops simulating it and it flies on untouched.
    if (!win)
        if (engine::Collider* zone = Owner()->Get<engine::Collider>()) {
            engine::PhysicsWorld& world = engine::PhysicsWorld::Of(GetScene());
            // A zone whose top lies at y = -5 gives a height of -6.
            const float height = zone->GetBounds().Max().y - kOutOfPlayDepth;
            // An infinite height is taken as not set yet. After that only a lower one replaces it,
            // so zones giving -6 and -10 leave -10 in whichever order they start.
            if (std::isinf(world.OutOfPlayHeight()) || height < world.OutOfPlayHeight())
                world.SetOutOfPlayHeight(height);
        }
}

void ResultCheck::OnTriggerEntered(engine::Collider& other) {
    engine::SceneObject* o = other.Owner();
    // Objects on other layers, such as falling debris, neither win nor lose.
    if (!o || o->Layer() != HoppingBattleController::layerPlayer())
        return;
    BallEntity* ball = o->GetInAncestors<BallEntity>();
    if (!win) {
        if (ball)
            ball->OnFail();
        return;
    }
    Win(o);
    if (HoppingBattleController* c = controller())
        c->CollisonNumber.push_back(5);
}

void ResultCheck::Win(engine::SceneObject* obj) {
    if (engine::SceneObject* c = cubeNum.Get())
        if (DebrisControl* d = c->Get<DebrisControl>())
            d->SetMeshCollider(true);
    if (engine::SceneObject* e = EffectObj.Get())
        e->SetActive(true);
    // The effect belongs to the level: it is placed under the level scene so that it goes with it.
    if (WinPre) {
        Battle3DScene* level = GetInAncestors<Battle3DScene>();
        WinPre.InstantiateAt(obj->GetTransform().Position(), engine::Quat::Identity(),
                             level ? level->Owner() : nullptr);
    }
    if (engine::RigidBody* body = obj->GetInAncestors<engine::RigidBody>()) {
        engine::Vec3 v = body->Velocity();
        // Sideways motion is dropped, the vertical speed is kept and the forward speed grows by 30
        // percent: (1, -2, 10) becomes (0, -2, 13).
        body->SetVelocity(engine::Vec3(0, v.y, v.z * 1.3f));
    }
    // The pointer is activated after this call, but the routine waits before touching it, so it is
    // active by the time Score() runs.
    StartRoutine(wait(obj));
    if (engine::SceneObject* p = Point_Y.Get())
        p->SetActive(true);
    BattleServices::HeavyImpactHaptic();
}

// The object is held as a Ref because it may be destroyed during the waits.
engine::Routine ResultCheck::wait(engine::Ref<engine::SceneObject> obj) {
    co_await engine::WaitSeconds{0.1f};
    engine::SceneObject* o = obj.Get();
    if (engine::SceneObject* p = Point_Y.Get()) {
        engine::Vec3 pp = p->GetTransform().Position();
        // The pointer takes over only the ball's height; its x and z stay, and without a ball it
        // does not move.
        p->GetTransform().SetPosition(engine::Vec3(pp.x, o ? o->GetTransform().Position().y : pp.y, pp.z));
        if (PointerControl* pc = p->Get<PointerControl>())
            pc->Score();
    }
    // With the ball gone the score above still counts, but nothing is frozen and no win is
    // reported.
    if (!o)
        co_return;
    // The ball has flown on for 0.1 s with its raised speed before it stops here.
    if (engine::RigidBody* body = o->GetInAncestors<engine::RigidBody>())
        body->FreezeAll();
    BallEntity* ball = o->GetInAncestors<BallEntity>();
    if (HoppingBattleController* c = controller())
        if (FlowTarget* f = c->flowTarget())
            f->IsEnd = true;
    co_await engine::WaitSeconds{0.3f};
    // This pointer was fetched before the wait, so it is checked again before use. The win is
    // reported about 0.4 s after the ball entered.
    if (ball && engine::Exists(ball))
        ball->OnWin();
}
