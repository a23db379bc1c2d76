/*
 * Turns the swing on request and watches the ball's direction of travel between frames to decide
 * when to stop it.
 */
#include "GameScene/Battle/UI/NewnorControl.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

HOP_REGISTER(NewnorControl)

namespace {
// Length is about 0.94, so the 0.1 tolerance accepts unit directions within roughly 4.9 degrees
// either side; a much larger Speed than 5 could step over that window.
const engine::Vec3 kDownBack(0, -0.8f, -0.5f);
const engine::Vec3 kUpForward(0, 0.8f, 0.5f);
} // namespace

void NewnorControl::Reflect(engine::FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("Speed", Speed);
    v.Field("IsStop", IsStop);
    v.Field("m_Ball", m_Ball);
}

void NewnorControl::Ratateswing() {
    if (!IsStop)
        GetTransform().Rotate(engine::Vec3::Right(), Speed);
}

void NewnorControl::Init() {
    IsStop = false;
    IsCanStop = false;
}

void NewnorControl::OnFrame() {
    // The tests read the direction of the previous frame.
    if ((m_Dir - kDownBack).Magnitude() <= 0.1f)
        IsCanStop = true;
    if ((m_Dir - kUpForward).Magnitude() <= 0.1f && IsCanStop)
        IsStop = true;
    if (engine::SceneObject* ball = m_Ball.Get()) {
        const engine::Vec3 p = ball->GetTransform().Position();
        m_Dir = (p - m_OldBallPos).Normalized();
        m_OldBallPos = p;
    }
}
