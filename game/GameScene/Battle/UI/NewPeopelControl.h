#pragma once
// The first-play tutorial's driver on level 0: a guided swing that stops at the ideal release angle, a
// tutorial throw along a fixed direction, and four hint flags that the HUD shows as hint panels. After the
// ball lands the lesson is repeated once.
#include "GameScene/Battle/UI/NewnorControl.h"
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

class HoppingBattleController;
class NewobiControl;

class NewPeopelControl : public engine::Component {
    HOP_COMPONENT(NewPeopelControl, engine::Component)
  public:
    engine::Ref<engine::SceneObject> _NewnorObj; // the guided swing; its first child holds the ball
    engine::Ref<engine::SceneObject> _ObiObj;    // the tutorial rope rig; its first child is the rope end
    bool introid1 = false, introid2 = false, introid3 = false, introid4 = false;
    bool IsAgain = false;
    bool IsGuoQiang = false;

    // Back to the guided swing at the rope end's pivot point.
    void chinckdownSyn();
    NewnorControl* guidedSwing() const { return _newnorcontrol.Get(); }
    // The ball hangs on the guided swing (shown), waiting for a hold or turning.
    bool OnGuidedSwing() const { return _NewnorObj && _NewnorObj->ActiveSelf(); }

    void OnFirstFrame() override;
    void OnFrame() override;
    void Reflect(engine::FieldVisitor& v) override;

  private:
    void syn();

    engine::Ref<HoppingBattleController> _hoppingbattlecontrol;
    engine::Ref<NewnorControl> _newnorcontrol;
    engine::Ref<NewobiControl> _newobicontrol;
};
