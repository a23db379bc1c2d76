/*
 * Swaps two prepared objects on contact instead of breaking anything at run time. The first frame
 * sets the intact state; the ball's contact hides the intact object, shows the broken one, plays
 * the feedback and reports to the linked CollisiondetectionControl. Wait ends the sequence by
 * clearing the broken pieces away.
 */
#include "GameScene/Battle/Core/VulnerAbControl.h"

#include "GameScene/Battle/Core/CollisiondetectionControl.h"
#include "GameScene/Battle/Core/HoppingBattleController.h"
#include "GameScene/Battle/Core/ImpactFeedback.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"

HOP_REGISTER(VulnerAbControl)
HOP_METHOD(VulnerAbControl, Wait)

void VulnerAbControl::Reflect(engine::FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("norblacks", norblacks);
    v.Field("vublacks", vublacks);
    v.Field("_collisioncon", _collisioncon);
}

void VulnerAbControl::OnFirstFrame() {
    if (engine::SceneObject* n = norblacks.Get())
        n->SetActive(true);
    if (engine::SceneObject* b = vublacks.Get())
        b->SetActive(false);
}

void VulnerAbControl::OnTriggerEntered(engine::Collider& other) {
    engine::SceneObject* ball = other.Owner();
    if (!ball || ball->Layer() != HoppingBattleController::layerPlayer())
        return;
    if (engine::SceneObject* n = norblacks.Get()) {
        n->SetActive(false);
        if (auto* cd = n->Get<CollisiondetectionControl>()) {
            // The list is emptied before InstanceEffect, so that call already finds no cubes in
            // it.
            cd->cubes.clear();
            cd->InstanceEffect(ball);
        }
    }
    if (engine::SceneObject* b = vublacks.Get())
        b->SetActive(true);
    if (ImpactFeedback* feedback = ImpactFeedback::Of(Owner()->GetInAncestors<BattleController>()))
        feedback->OnHit(ImpactFeedback::Hit::Break, GetTransform().Position());
    // The method is named by text, so renaming Wait means changing this string and its HOP_METHOD
    // line together.
    InvokeMethod("Wait", 2.f);
    if (CollisiondetectionControl* cd = _collisioncon.Get())
        cd->SendVA(10);
}

void VulnerAbControl::Wait() {
    // Debris needs both the feedback and the broken object, but the object is hidden at the end
    // even when there is no feedback.
    engine::SceneObject* b = vublacks.Get();
    // Its pieces go as debris rather than vanishing.
    if (ImpactFeedback* feedback = ImpactFeedback::Of(Owner()->GetInAncestors<BattleController>());
        feedback && b)
        for (engine::Transform* piece : b->GetTransform().Children())
            if (piece->Owner().ActiveInHierarchy())
                feedback->Debris(piece->Owner(), piece->Position() - engine::Vec3(0, 0.2f, 0));
    if (b)
        b->SetActive(false);
}
