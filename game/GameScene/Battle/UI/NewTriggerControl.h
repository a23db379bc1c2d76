#pragma once
// The tutorial's landing volume: 0.2 s after the ball (its layer-9 collider) enters, the lesson goes back
// to the guided swing for its second pass. It fires once.
#include "engine/core/Component.h"

class NewPeopelControl;

class NewTriggerControl : public engine::Component {
    HOP_COMPONENT(NewTriggerControl, engine::Component)
  public:
    engine::Ref<NewPeopelControl> _newplayercontrol;
    void wait();
    void OnTriggerEntered(engine::Collider& other) override;
    void Reflect(engine::FieldVisitor& v) override;
};

// The tutorial's obstacle volume: each time the ball (its layer-9 collider) leaves it, the driver shows the
// "passed the obstacle" hint.
class NewTriggerControl2 : public engine::Component {
    HOP_COMPONENT(NewTriggerControl2, engine::Component)
  public:
    engine::Ref<NewPeopelControl> _newpeopleControl;
    void OnTriggerLeft(engine::Collider& other) override;
    void Reflect(engine::FieldVisitor& v) override;
};

// Keeps the ordinary swing hub's controls off until the first press after play has started. On an object
// under the lesson's driver it keeps them off, and the hub's swing hidden, until the lesson's last throw.
class PlayerControl;
class HoppingBattleController;
class NewhandControl : public engine::Component {
    HOP_COMPONENT(NewhandControl, engine::Component)
  public:
    engine::Ref<PlayerControl> _playerControl;
    void OnFirstFrame() override;
    void OnFrame() override;
    void Reflect(engine::FieldVisitor& v) override;

  private:
    bool LessonRunning() const;
    engine::Ref<HoppingBattleController> _hoppingbattlecontrol;
    engine::Ref<NewPeopelControl> _driver;
};
