#include "GameScene/Battle/UI/NewTriggerControl.h"

#include "GameScene/Battle/Core/HoppingBattleController.h"
#include "GameScene/Battle/Core/PlayerControl.h"
#include "GameScene/Battle/UI/NewPeopelControl.h"
#include "GameScene/Battle/UI/NewnorControl.h"
#include "GameScene/Battle/UI/NewobiControl.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"

HOP_REGISTER(NewTriggerControl)
HOP_REGISTER(NewTriggerControl2)
HOP_REGISTER(NewhandControl)

namespace {
constexpr int kBallLayer = 9; // the layer of the ball's collider that the tutorial volumes react to
}

void NewTriggerControl::Reflect(engine::FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("_newplayercontrol", _newplayercontrol);
}

void NewTriggerControl::OnTriggerEntered(engine::Collider& other) {
    if (other.Layer() == kBallLayer)
        InvokeMethod("wait", 0.2f);
}

void NewTriggerControl::wait() {
    NewPeopelControl* driver = _newplayercontrol.Get();
    if (driver)
        driver->chinckdownSyn();
    Owner()->SetActive(false);
    if (driver)
        driver->IsAgain = true;
}

void NewTriggerControl2::Reflect(engine::FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("_newpeopleControl", _newpeopleControl);
}

void NewTriggerControl2::OnTriggerLeft(engine::Collider& other) {
    if (other.Layer() == kBallLayer)
        if (NewPeopelControl* driver = _newpeopleControl.Get())
            driver->IsGuoQiang = true;
}

void NewhandControl::Reflect(engine::FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("_playerControl", _playerControl);
}

void NewhandControl::OnFirstFrame() {
    _hoppingbattlecontrol = Owner()->GetInAncestors<HoppingBattleController>();
    _driver = Owner()->GetInAncestors<NewPeopelControl>();
    PlayerControl* pc = _playerControl.Get();
    if (!pc)
        return;
    pc->Newhandcontrol = false;
    // During a lesson the guided swing stands where the hub's swing would: only one swing shows.
    if (LessonRunning())
        if (engine::SceneObject* nor = pc->_normalSwing.Get())
            nor->SetActive(false);
}

bool NewhandControl::LessonRunning() const {
    const NewPeopelControl* d = _driver.Get();
    if (!d)
        return false;
    const engine::SceneObject* guided = d->_NewnorObj.Get();
    return !d->IsAgain || (guided && guided->ActiveSelf());
}

void NewhandControl::OnFrame() {
    PlayerControl* pc = _playerControl.Get();
    if (!pc || pc->Newhandcontrol)
        return;
    if (_driver) {
        // With a lesson the hub takes over once its last throw has left the guided swing, before the next
        // press, so that the hub sees that press whole and no two swings ever turn the ball.
        if (!LessonRunning())
            pc->Newhandcontrol = true;
        return;
    }
    HoppingBattleController* c = _hoppingbattlecontrol.Get();
    if (c && c->GameStarted() && engine::Input::Current().PointerWentDown())
        pc->Newhandcontrol = true;
}
