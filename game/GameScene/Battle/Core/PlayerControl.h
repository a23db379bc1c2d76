#pragma once
// The swing and throw hub: on a press it moves the normal swing's pivot to where the ball lies and swings;
// on a release at a good angle it hands the ball to the rope swing and throws it forward.
#include "GameCommon/Common/Resource/TemplateObject.h"
#include "GameCommon/SceneCommon/Battle/BattleCore/ViewEntity.h"

class NorSwingControl;
class ObiSwingControl;

class PlayerControl : public ViewEntity {
    HOP_COMPONENT(PlayerControl, ViewEntity)
  public:
    engine::Ref<engine::SceneObject> _normalSwing;
    engine::Ref<engine::SceneObject> _iboSwing;
    engine::Ref<NorSwingControl> _norSwingControl;
    engine::Ref<ObiSwingControl> _obiSwingControl;
    TemplateObject _StartEffect;
    TemplateObject _RotationEffect;
    engine::Ref<engine::SceneObject> _WindsEffect;
    engine::Ref<engine::SceneObject> EndPoint;
    bool Newhandcontrol = true;

    void pointdown();
    void point();
    void pointUp();
    void ChickDown();
    void ChickUp();
    void CometoBOX();
    float SliderValue() const { return _SliderValue; }
    bool releasePending() const { return isDown; }
    // The rope's free end (the first child of the rope swing), which carries the ball in flight.
    engine::Transform* ropeEnd() const;

    void OnCreate() override;
    void OnFrame() override;
    void Reflect(engine::FieldVisitor& v) override;

  private:
    float allDistance = 0;
    bool isDown = false;
    float _SliderValue = 0;
};
