/*
 * Switches between two swing objects: the normal one is active while the arm turns, the rope one
 * during flight. pointdown() starts a swing, point() turns the arm and charges the throw, and
 * pointUp() either throws at once through ChickUp() or sets isDown, which makes OnFrame() carry on
 * until the direction is good. The rope's end ties the two together: it takes over the arm's pose
 * at the throw, and its child gives the place of the next swing's pivot.
 */
#include "GameScene/Battle/Core/PlayerControl.h"

#include <cmath>

#include "GameScene/Battle/Core/BattleServices.h"
#include "GameScene/Battle/Core/NorSwingControl.h"
#include "GameScene/Battle/Core/ObiSwingControl.h"
#include "engine/core/SceneObject.h"

HOP_REGISTER(PlayerControl)

void PlayerControl::Reflect(engine::FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("_normalSwing", _normalSwing);
    v.Field("_iboSwing", _iboSwing);
    v.Field("_norSwingControl", _norSwingControl);
    v.Field("_obiSwingControl", _obiSwingControl);
    v.Field("_StartEffect", _StartEffect);
    v.Field("_RotationEffect", _RotationEffect);
    v.Field("_WindsEffect", _WindsEffect);
    v.Field("EndPoint", EndPoint);
    v.Field("Newhandcontrol", Newhandcontrol);
}

engine::Transform* PlayerControl::ropeEnd() const {
    engine::SceneObject* ibo = _iboSwing.Get();
    return ibo ? ibo->GetTransform().Child(0) : nullptr;
}

void PlayerControl::OnCreate() {
    engine::SceneObject* nor = _normalSwing.Get();
    engine::SceneObject* ibo = _iboSwing.Get();
    // Both Refs are looked up anew from the swing objects, so values set beforehand do not survive
    // this call.
    _norSwingControl = nullptr;
    _obiSwingControl = nullptr;
    if (nor) {
        _norSwingControl = nor->Get<NorSwingControl>();
        if (!_norSwingControl)
            _norSwingControl = nor->Add<NorSwingControl>();
    }
    if (ibo) {
        _obiSwingControl = ibo->Get<ObiSwingControl>();
        if (!_obiSwingControl)
            _obiSwingControl = ibo->Add<ObiSwingControl>();
    }
    if (nor)
        nor->SetActive(true);
    if (ibo)
        ibo->SetActive(false);
    engine::Transform* end = ropeEnd();
    engine::SceneObject* ep = EndPoint.Get();
    // The starting distance along z is the base of the progress value; it stays 0 when either end
    // is absent.
    allDistance = end && ep ? std::fabs(ep->GetTransform().Position().z - end->Position().z) : 0;
}

void PlayerControl::OnFrame() {
    engine::Transform* end = ropeEnd();
    engine::SceneObject* ep = EndPoint.Get();
    // On a course of 100 with the rope's end 25 short of the end point, the value is 0.75.
    if (end && ep) {
        float endZ = ep->GetTransform().Position().z;
        float z = end->Position().z;
        // A course of no length counts as done rather than dividing by zero.
        _SliderValue = allDistance > 0 ? (allDistance - std::fabs(endZ - z)) / allDistance : 1.f;
        // Past the end point the absolute distance grows again, so the value is pinned to 1
        // instead of dropping.
        if (z >= endZ)
            _SliderValue = 1;
    }
    if (isDown) {
        NorSwingControl* nor = _norSwingControl.Get();
        ObiSwingControl* obi = _obiSwingControl.Get();
        if (!nor || !obi)
            return;
        engine::Vec3 d = nor->dir();
        if (d.y <= 0 || d.z <= -0.7f) {
            // The swing's own OnFrame() records the movement, so this turn shows up in dir() only
            // on a later frame.
            nor->Roat();
            obi->ChangeForce();
        }
        d = nor->dir();
        if (d.y > 0 && d.z > 0) {
            ChickUp();
            isDown = false;
        }
    }
}

void PlayerControl::pointdown() {
    if (!Newhandcontrol)
        return;
    ChickDown();
    // A new press cancels a release that is still waiting for its direction.
    isDown = false;
    if (NorSwingControl* nor = _norSwingControl.Get()) {
        nor->InstanPre(_StartEffect);
        nor->InStanceRotationEffect(_RotationEffect);
    }
    if (engine::SceneObject* winds = _WindsEffect.Get())
        winds->SetActive(false);
}

void PlayerControl::point() {
    if (!Newhandcontrol)
        return;
    if (NorSwingControl* nor = _norSwingControl.Get())
        nor->Roat();
    if (ObiSwingControl* obi = _obiSwingControl.Get())
        obi->ChangeForce();
}

void PlayerControl::pointUp() {
    if (!Newhandcontrol)
        return;
    NorSwingControl* nor = _norSwingControl.Get();
    if (!nor)
        return;
    // The first release ends the speed ramp for good, even if the arm had not reached full speed.
    nor->IsFirst = false;
    engine::Vec3 d = nor->dir();
    // The limit allows a slightly backward direction: (0, 0.8, -0.6) throws at once, while (0,
    // 0.6, -0.8) leaves the release pending.
    if (d.y >= 0 && d.z >= -0.7f)
        ChickUp();
    else
        isDown = true;
}

void PlayerControl::ChickDown() {
    if (engine::SceneObject* nor = _normalSwing.Get())
        nor->SetActive(true);
    if (engine::SceneObject* ibo = _iboSwing.Get())
        ibo->SetActive(false);
    CometoBOX();
    // The ramp and the charge both restart from zero, so a throw's force depends on its own swing
    // alone.
    if (NorSwingControl* nor = _norSwingControl.Get())
        nor->timer0();
    if (ObiSwingControl* obi = _obiSwingControl.Get())
        obi->obitimer0();
    BattleServices::HeavyImpactHaptic();
}

void PlayerControl::CometoBOX() {
    engine::Transform* end = ropeEnd();
    // The pivot goes to the first child of the rope's end, not to the end itself; without it the
    // arm stays where it was.
    engine::Transform* pivot = end ? end->Child(0) : nullptr;
    engine::SceneObject* nor = _normalSwing.Get();
    if (pivot && nor)
        nor->GetTransform().SetPosition(pivot->Position());
}

void PlayerControl::ChickUp() {
    engine::SceneObject* nor = _normalSwing.Get();
    if (nor)
        nor->SetActive(false);
    if (engine::SceneObject* ibo = _iboSwing.Get())
        ibo->SetActive(true);
    // The rope's end takes the pose of the arm's first child before the force is added, so the
    // flight starts where the swing stopped.
    engine::Transform* holder = nor ? nor->GetTransform().Child(0) : nullptr;
    if (engine::Transform* end = ropeEnd(); end && holder)
        end->SetPositionAndRotation(holder->Position(), holder->Rotation());
    NorSwingControl* norCtl = _norSwingControl.Get();
    // dir() has to be read before ResetList() below empties the history it is computed from.
    if (ObiSwingControl* obi = _obiSwingControl.Get())
        obi->AddF(norCtl ? norCtl->dir() : engine::Vec3::Forward());
    if (norCtl) {
        norCtl->ResetList();
        norCtl->DestroyRotationEffect();
    }
    if (engine::SceneObject* winds = _WindsEffect.Get())
        winds->SetActive(true);
}
