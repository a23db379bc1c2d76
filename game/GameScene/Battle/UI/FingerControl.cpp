/*
 * The first frame takes the Animator on this same object, replacing any reference loaded from the
 * scene; later frames raise the trigger when the pointer lifts.
 */
#include "GameScene/Battle/UI/FingerControl.h"

#include "GameScene/Battle/Core/BattleServices.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Animator.h"

HOP_REGISTER(FingerControl)

void FingerControl::Reflect(engine::FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("anim", anim);
}

void FingerControl::OnFirstFrame() {
    anim = Owner()->Get<engine::Animator>();
}

void FingerControl::OnFrame() {
    if (BattleServices::PointerWentUp())
        if (engine::Animator* a = anim.Get())
            a->SetTrigger("IsUp");
}
