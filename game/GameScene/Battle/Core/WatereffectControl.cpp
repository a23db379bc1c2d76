/*
 * Both trigger handlers filter on the player layer, place a clone of water_effect at the ball and
 * schedule its removal.
 */
#include "GameScene/Battle/Core/WatereffectControl.h"

#include "GameScene/Battle/Core/HoppingBattleController.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"

HOP_REGISTER(WatereffectControl)

void WatereffectControl::Reflect(engine::FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("water_effect", water_effect);
}

void WatereffectControl::OnTriggerEntered(engine::Collider& other) {
    engine::SceneObject* o = other.Owner();
    if (!o || o->Layer() != HoppingBattleController::layerPlayer())
        return;
    // Entry uses the ball's position and no rotation; the clone lasts 0.8 seconds.
    if (auto* fx = water_effect.InstantiateAt(o->GetTransform().Position(), engine::Quat::Identity()))
        GetScene().DestroyAfter(fx, 0.8f);
}

void WatereffectControl::OnTriggerLeft(engine::Collider& other) {
    engine::SceneObject* o = other.Owner();
    if (!o || o->Layer() != HoppingBattleController::layerPlayer())
        return;
    engine::Vec3 p = o->GetTransform().Position();
    // Half the local height down is the ball's underside: centre y 2 and scale 1 give 1.5.
    p.y -= 0.5f * o->GetTransform().LocalScale().y;
    if (auto* fx = water_effect.InstantiateAt(p, engine::Quat::Euler(-90, 0, 0)))
        GetScene().DestroyAfter(fx, 1.2f);
}
