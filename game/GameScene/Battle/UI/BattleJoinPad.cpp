/*
 * The pad draws the stick and passes each touch phase on to whichever callback is set.
 * BattleJoinPadEvent drives it in order: SetPosition and OnFingerPointerDown at the press,
 * SetBallOffset on each hold step, ResetPosition(true) at the release.
 */
#include "GameScene/Battle/UI/BattleJoinPad.h"

#include "GameScene/Battle/Core/BattleServices.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

HOP_REGISTER(BattleJoinPad)

void BattleJoinPad::Reflect(engine::FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("joinPadView", joinPadView);
    v.Field("joinPadBall", joinPadBall);
    v.Field("initPos", initPos);
}

namespace {
engine::Vec3 PointerNow() {
    return engine::Vec3(BattleServices::PointerPosition());
}
} // namespace

void BattleJoinPad::SetPosition(engine::Vec2 position) {
    if (engine::SceneObject* view = joinPadView.Get())
        view->GetTransform().SetLocalPosition(engine::Vec3(position.x, position.y, 0));
}

// Returns the stick to its rest place and hides it. With stopMove the knob is also centred and the
// release is reported; without it no callback runs, which suits the setup on the first frame.
void BattleJoinPad::ResetPosition(bool stopMove) {
    engine::SceneObject* view = joinPadView.Get();
    if (view)
        if (auto* rect = view->Get<engine::RectTransform>())
            rect->SetAnchoredPosition(engine::Vec2(initPos.x, initPos.y));
    if (stopMove) {
        if (engine::Graphic* ball = joinPadBall.Get())
            ball->GetTransform().SetLocalPosition(engine::Vec3::Zero());
        // The release is reported even if the pad has no view object.
        if (onPointerUp)
            onPointerUp(PointerNow());
    }
    if (view)
        view->SetActive(false);
}

void BattleJoinPad::OnFingerPointerDown() {
    m_PointDownTime = static_cast<float>(engine::Time::RealSinceStart());
    if (onPointerDown)
        onPointerDown(PointerNow());
}

void BattleJoinPad::SetBallOffset(engine::Vec2 offset) {
    if (engine::Graphic* ball = joinPadBall.Get())
        ball->GetTransform().SetLocalPosition(engine::Vec3(offset.x, offset.y, 0));
    // The knob moves in pixels while listeners get a fraction: an offset of (40, 0) is sent as
    // (0.5, 0).
    if (onMove)
        onMove(offset / 80.f);
}

void BattleJoinPad::ShowView() {
    if (engine::SceneObject* view = joinPadView.Get())
        view->SetActive(true);
}
void BattleJoinPad::HideView() {
    if (engine::SceneObject* view = joinPadView.Get())
        view->SetActive(false);
}
