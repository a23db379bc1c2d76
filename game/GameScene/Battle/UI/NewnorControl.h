#pragma once
// The tutorial's guided swing: turns while the player holds and stops by itself at the ideal release angle,
// once the ball has passed the bottom of its circle and moves up and forward.
#include "engine/core/Component.h"
#include "engine/math/Vec.h"

class NewnorControl : public engine::Component {
    HOP_COMPONENT(NewnorControl, engine::Component)
  public:
    float Speed = 5; // degrees per frame
    bool IsStop = false;
    engine::Ref<engine::SceneObject> m_Ball;
    engine::Vec3 m_Dir;

    // One turn about the swing's own x axis, unless stopped.
    void Ratateswing();
    void Init();
    bool isCanStop() const { return IsCanStop; }
    void ClearStop() { IsStop = IsCanStop = false; }

    void OnFrame() override;
    void Reflect(engine::FieldVisitor& v) override;

  private:
    engine::Vec3 m_OldBallPos;
    bool IsCanStop = false;
};
