/*
 * Reacts to the ball's first touch by starting the growth routine, dropping the air walls of the
 * linked block and spawning the effect. TurnBig then swells a sphere over bigTime, and its
 * collider does the pushing. m_Big makes this a one-time event.
 */
#include "GameScene/Battle/Core/BombEntity.h"

#include <algorithm>

#include "GameScene/Battle/Core/BlockEntity.h"
#include "GameScene/Battle/Core/HoppingBattleController.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/render/Renderer.h"
#include "engine/shapes/Primitives.h"

HOP_REGISTER(BombEntity)

void BombEntity::Reflect(engine::FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("block", block);
    v.Field("BomEffectPre", BomEffectPre);
    v.Field("bigSize", bigSize);
    v.Field("bigTime", bigTime);
}

void BombEntity::OnTriggerEntered(engine::Collider& other) {
    if (m_Big || !other.Owner() || other.Owner()->Layer() != HoppingBattleController::layerPlayer())
        return;
    StartRoutine(TurnBig());
    m_Big = true;
    if (BlockEntity* b = block.Get())
        b->DisactiveAirWall();
    if (BomEffectPre) {
        engine::CloneOptions o;
        o.parent = Owner();
        BomEffectPre.Instantiate(o);
    }
}

engine::Routine BombEntity::TurnBig() {
    engine::SceneObject* s = engine::Primitives::CreateSphere(GetScene());
    // Removes the sphere's picture but keeps its collider.
    if (auto* r = s->Get<engine::Renderer>())
        GetScene().DestroyNow(r);
    s->GetTransform().SetPosition(GetTransform().Position());
    s->GetTransform().SetLocalScale(engine::Vec3::Zero());
    // The sphere becomes a sibling of the bomb, so the bomb's own scale does not distort it.
    // Parenting this way can shift it, hence the second SetPosition.
    s->GetTransform().SetParent(GetTransform().Parent(), false);
    s->GetTransform().SetPosition(GetTransform().Position());
    s->SetLayer(BattleController::layerIgnoreRaycast());
    m_Sphere = s;
    float timer = 0;
    while (timer < bigTime) {
        timer += engine::Time::Delta();
        co_await engine::NextFrame{};
        // With bigSize 5 and bigTime 0.2, the scale is 2.5 after 0.1 s. The min stops a long frame
        // from exceeding bigSize.
        if (engine::SceneObject* sp = m_Sphere.Get())
            sp->GetTransform().SetLocalScale(engine::Vec3::One() * bigSize * std::min(1.f, timer / bigTime));
    }
    // Gives the full size even when bigTime is 0 and the loop, with its division, never runs.
    if (engine::SceneObject* sp = m_Sphere.Get())
        sp->GetTransform().SetLocalScale(engine::Vec3::One() * bigSize);
    // Hides the bomb without destroying it, so its object and components remain.
    for (auto* r : Owner()->GetAllInDescendants<engine::Renderer>(true))
        r->SetEnabled(false);
}
