/*
 * Trigger contacts overwrite the stored value; the first Score call starts a 0.2 s delay, after
 * which Wait hands that value to the controller.
 */
#include "GameScene/Battle/Core/PointerControl.h"

#include "GameScene/Battle/Core/HoppingBattleController.h"
#include "GameScene/Battle/Core/ResultCheck.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"

HOP_REGISTER(PointerControl)

void PointerControl::OnFirstFrame() {
    _hoppingBattleController = Owner()->GetInAncestors<HoppingBattleController>();
}

void PointerControl::OnTriggerEntered(engine::Collider& other) {
    engine::SceneObject* o = other.Owner();
    ResultCheck* r = o ? o->Get<ResultCheck>() : nullptr;
    // Other colliders leave the last value standing, 0 if no zone was entered.
    if (!r)
        return;
    _result = r;
    m_value = r->Value;
}

void PointerControl::Score() {
    if (!IsFirst)
        return;
    IsFirst = false;
    InvokeMethod("Wait", 0.2f);
}

void PointerControl::Wait() {
    // The pointer may be activated by the win before its first frame ran.
    if (!_hoppingBattleController)
        _hoppingBattleController = Owner()->GetInAncestors<HoppingBattleController>();
    // Read here rather than in Score, so a zone entered during the delay still counts.
    if (HoppingBattleController* c = _hoppingBattleController.Get())
        c->score = m_value;
    SetEnabled(false);
}
