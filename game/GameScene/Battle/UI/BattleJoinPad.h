/*
 * The stick's visuals and its callbacks are independent here: view, knob and listeners may each be
 * unset, and the others still work.
 */
#pragma once
// The touch pad's stick view and callback holder: press, hold step (stick offset / 80) and release.
#include "GameCommon/Common/Utility/Callback.h"
#include "engine/core/Component.h"
#include "engine/math/Vec.h"

namespace engine {
class Graphic;
}

class BattleJoinPad : public engine::Component {
    HOP_COMPONENT(BattleJoinPad, engine::Component)
  public:
    engine::Ref<engine::SceneObject> joinPadView;
    engine::Ref<engine::Graphic> joinPadBall;
    // The rest place is used as an anchored position, unlike SetPosition, which sets a local one.
    engine::Vec3 initPos{0, -620, 0};
    // Press and release carry the pointer position; onMove carries the scaled stick offset.
    Callback1<engine::Vec3> onPointerDown;
    Callback1<engine::Vec2> onMove;
    Callback1<engine::Vec3> onPointerUp;

    void SetPosition(engine::Vec2 position);
    void ResetPosition() { ResetPosition(false); }
    void ResetPosition(bool stopMove);
    void OnFingerPointerDown();
    void SetBallOffset(engine::Vec2 offset);
    void ShowView();
    void HideView();
    float pointDownTime() const { return m_PointDownTime; }

    // Hides the stick at the start without reporting a release.
    void OnFirstFrame() override { ResetPosition(false); }
    void Reflect(engine::FieldVisitor& v) override;

  private:
    float m_PointDownTime = 0;
};
