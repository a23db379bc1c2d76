#pragma once
// The full-screen touch surface: tracks one finger from the UI event system's press to its release and
// sends the touch pad a hold step on every physics step in between. It also fixes the physics step at 1/60 s.
#include "engine/core/Component.h"
#include "engine/math/Vec.h"
#include "engine/ui/PointerReceivers.h"

class BattleJoinPad;

class BattleJoinPadEvent : public engine::Component,
                           public engine::PointerDownReceiver,
                           public engine::PointerUpReceiver,
                           public engine::PointerDragReceiver {
    HOP_COMPONENT(BattleJoinPadEvent, engine::Component)
  public:
    static constexpr int noPointerId = -100;
    static constexpr int limitMax = 80;
    static constexpr int limitMin = 10;

    engine::Ref<BattleJoinPad> joinPad;
    int trackedPointer() const { return m_PointerId; }

    void OnPointerDown(const engine::PointerEvent& e) override;
    void OnDrag(const engine::PointerEvent&) override {}
    void OnPointerUp(const engine::PointerEvent& e) override;

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnPhysicsStep() override;
    void Reflect(engine::FieldVisitor& v) override;

  private:
    int m_PointerId = noPointerId;
    engine::Vec2 m_StartPos;
    float m_StartTime = 0;
};
