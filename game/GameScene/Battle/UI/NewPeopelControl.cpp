/*
 * Runs the tutorial lesson by switching between the guided swing and the rope rig. While the
 * pointer is held, OnFrame turns the swing; a release throws only once the swing has stopped
 * itself, and syn then hands over to the rig. The landing volume calls chinckdownSyn to bring the
 * swing back for another pass. The trigger volumes also set IsAgain and IsGuoQiang, which OnFrame
 * turns into hint flags.
 */
#include "GameScene/Battle/UI/NewPeopelControl.h"

#include "GameScene/Battle/Core/BattleServices.h"
#include "GameScene/Battle/Core/HoppingBattleController.h"
#include "GameScene/Battle/UI/NewnorControl.h"
#include "GameScene/Battle/UI/NewobiControl.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"

HOP_REGISTER(NewPeopelControl)

namespace {
engine::Transform* FirstChild(engine::SceneObject* o) {
    return o ? o->GetTransform().Child(0) : nullptr;
}
} // namespace

void NewPeopelControl::Reflect(engine::FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("_NewnorObj", _NewnorObj);
    v.Field("_ObiObj", _ObiObj);
    v.Field("introid1", introid1);
    v.Field("introid2", introid2);
    v.Field("introid3", introid3);
    v.Field("introid4", introid4);
    v.Field("IsAgain", IsAgain);
    v.Field("IsGuoQiang", IsGuoQiang);
}

void NewPeopelControl::OnFirstFrame() {
    _hoppingbattlecontrol = Owner()->GetInAncestors<HoppingBattleController>();
    _newnorcontrol = _NewnorObj ? _NewnorObj->Get<NewnorControl>() : nullptr;
    _newobicontrol = _ObiObj ? _ObiObj->Get<NewobiControl>() : nullptr;
    introid1 = true;
    introid2 = introid3 = introid4 = false;
}

void NewPeopelControl::OnFrame() {
    HoppingBattleController* c = _hoppingbattlecontrol.Get();
    if (!c || !c->GameStarted())
        return;
    NewnorControl* guided = _newnorcontrol.Get();
    const engine::Input& input = engine::Input::Current();
    if (input.PointerHeld() && guided)
        guided->Ratateswing();
    // A release before the stop throws nothing, and the next hold turns the swing on from the
    // angle it had reached.
    if (input.PointerWentUp() && guided && guided->IsStop)
        syn();
    // syn clears IsStop, so in the frame of the throw this block is skipped and the hints stay
    // off.
    if (guided && guided->IsStop) {
        introid1 = false;
        introid3 = false;
        introid4 = IsAgain;
        introid2 = !IsAgain;
    }
    // Consumed once per trigger, and tested last so that this hint replaces those chosen above.
    if (IsGuoQiang) {
        IsGuoQiang = false;
        introid3 = true;
        introid1 = introid2 = introid4 = false;
    }
}

void NewPeopelControl::syn() {
    NewnorControl* guided = _newnorcontrol.Get();
    if (_NewnorObj)
        _NewnorObj->SetActive(false);
    // Without this the swing would come back still stopped, and Ratateswing would refuse to turn
    // it.
    if (guided)
        guided->ClearStop();
    if (_ObiObj)
        _ObiObj->SetActive(true);
    if (NewobiControl* rope = _newobicontrol.Get())
        rope->addforce(guided ? guided->m_Dir : engine::Vec3());
    engine::Transform* end = FirstChild(_ObiObj.Get());
    engine::Transform* holder = FirstChild(_NewnorObj.Get());
    if (end && holder)
        end->SetPositionAndRotation(holder->Position(), holder->Rotation());
    introid1 = introid2 = introid3 = introid4 = false;
}

void NewPeopelControl::chinckdownSyn() {
    if (_NewnorObj)
        _NewnorObj->SetActive(true);
    if (_ObiObj)
        _ObiObj->SetActive(false);
    // The pivot is the rope end's own first child; only its position is taken.
    engine::Transform* end = FirstChild(_ObiObj.Get());
    engine::Transform* pivot = end ? end->Child(0) : nullptr;
    if (_NewnorObj && pivot)
        _NewnorObj->GetTransform().SetPosition(pivot->Position());
    BattleServices::HeavyImpactHaptic();
}
