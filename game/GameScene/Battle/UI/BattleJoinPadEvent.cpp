/*
 * A press claims the surface for one pointer id, and until that same pointer lifts, other presses
 * and releases are ignored. In between, each physics step measures how far the pointer is from
 * where it went down and sends the limited offset to the pad.
 */
#include "GameScene/Battle/UI/BattleJoinPadEvent.h"

#include "GameCommon/Common/Utility/GameDebug.h"
#include "GameScene/Battle/Core/BattleServices.h"
#include "GameScene/Battle/UI/BattleJoinPad.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

HOP_REGISTER(BattleJoinPadEvent)

void BattleJoinPadEvent::Reflect(engine::FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("joinPad", joinPad);
}

void BattleJoinPadEvent::OnCreate() {
    // A pad set in the scene wins; otherwise the nearest ancestor is used.
    if (!joinPad)
        joinPad = Owner()->GetInAncestors<BattleJoinPad>();
    if (!joinPad)
        GameDebug::LogError("未发现BattleJoinPad");
}

void BattleJoinPadEvent::OnFirstFrame() {
    engine::Time::SetFixedStep(0.016666668f);
}

void BattleJoinPadEvent::OnPointerDown(const engine::PointerEvent& e) {
    if (m_PointerId != noPointerId)
        return;
    m_PointerId = e.pointerId;
    m_StartPos = BattleServices::PointerPosition();
    m_StartTime = static_cast<float>(engine::Time::Now());
    if (BattleJoinPad* pad = joinPad.Get()) {
        // The stick is moved under the finger before listeners hear of the press.
        pad->SetPosition(m_StartPos);
        pad->OnFingerPointerDown();
    }
}

void BattleJoinPadEvent::OnPointerUp(const engine::PointerEvent& e) {
    if (e.pointerId != m_PointerId)
        return;
    m_PointerId = noPointerId;
    if (BattleJoinPad* pad = joinPad.Get())
        pad->ResetPosition(true);
}

void BattleJoinPadEvent::OnPhysicsStep() {
    if (m_PointerId == noPointerId)
        return;
    engine::Vec2 offset = BattleServices::PointerPosition() - m_StartPos;
    // Squared lengths save a root. Beyond 80 the direction is kept and the length cut, so (120, 0)
    // becomes (80, 0). Below 10 the offset becomes zero, so (3, 4) is a resting finger.
    if (offset.SqrMagnitude() > static_cast<float>(limitMax * limitMax))
        offset = offset.Normalized() * static_cast<float>(limitMax);
    else if (offset.SqrMagnitude() < static_cast<float>(limitMin * limitMin))
        offset = engine::Vec2();
    if (BattleJoinPad* pad = joinPad.Get())
        pad->SetBallOffset(offset);
}
