#include "GameScene/Battle/Core/Editor/LevelBot.h"

#include <algorithm>
#include <cmath>

#include "GameScene/Battle/Core/BallEntity.h"
#include "GameScene/Battle/Core/HoppingBattleController.h"
#include "GameScene/Battle/Core/MoveDownControl.h"
#include "GameScene/Battle/Core/NorSwingControl.h"
#include "GameScene/Battle/Core/PlayerControl.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/Device.h"

HOP_REGISTER(LevelBot)

namespace {
constexpr float kStillSpeed = 0.6f;   // metres per second that count as having landed
constexpr double kStillTime = 0.2;    // seconds of that before the bot presses
constexpr float kRollingSpeed = 3.0f; // a ball rolling on a tray this slowly is pressed after kRollingTime
constexpr double kRollingTime = 0.4;
constexpr double kMaxExtraHold = 1.5; // seconds the bot waits past its hold for a good point
engine::Vec2 PressPoint() {
    return engine::Vec2(static_cast<float>(engine::Device::ScreenWidth()) * 0.5f,
                        static_cast<float>(engine::Device::ScreenHeight()) * 0.4f);
}
} // namespace

double LevelBot::ChooseHold(float gap, double unit) {
    // Long enough for the tray the ball lies on to sink out of the throw's way (it sinks 1.3 s after the ball
    // lands), a little more when the next landing looks farther.
    double base = 1.2 + 0.12 * (std::clamp(gap, 2.f, 8.f) - 3.5);
    return std::clamp(base + (unit - 0.5) * 0.4, 1.0, 2.2);
}

bool LevelBot::GoodReleasePoint() {
    HoppingBattleController* c = Controller();
    PlayerControl* pc = c ? c->playerControl() : nullptr;
    NorSwingControl* nor = pc ? pc->_norSwingControl.Get() : nullptr;
    engine::SceneObject* ball = nor ? nor->m_Ball.Get() : nullptr;
    if (!ball || !nor->Owner()->ActiveInHierarchy())
        return true;
    engine::Vec3 offset = ball->GetTransform().Position() - nor->GetTransform().Position();
    float r = offset.Magnitude();
    if (r < 1e-4f)
        return true;
    // Rising on the front of the circle, between about 60 degrees past the bottom and level with the pivot:
    // the throw leaves at 30 to 45 degrees, clear of the edge of the next tray.
    return offset.z > 0.85f * r && offset.y < 0;
}

double LevelBot::Unit() {
    return static_cast<double>(m_Rng()) / 4294967296.0;
}

HoppingBattleController* LevelBot::Controller() {
    if (!m_Controller)
        m_Controller = GetScene().Find<HoppingBattleController>();
    return m_Controller.Get();
}

bool LevelBot::VisibleBall(engine::Vec3& position) {
    HoppingBattleController* c = Controller();
    PlayerControl* pc = c ? c->playerControl() : nullptr;
    if (!pc)
        return false;
    if (engine::Transform* end = pc->ropeEnd(); end && end->Owner().ActiveInHierarchy()) {
        position = end->Position();
        return true;
    }
    NorSwingControl* nor = pc->_norSwingControl.Get();
    engine::SceneObject* ball = nor ? nor->m_Ball.Get() : nullptr;
    if (!ball)
        return false;
    position = ball->GetTransform().Position();
    return true;
}

bool LevelBot::InLandingVolume(engine::Vec3 ball) {
    for (MoveDownControl* m : GetScene().FindAll<MoveDownControl>())
        for (engine::BoxCollider* box : m->Owner()->GetAll<engine::BoxCollider>())
            if (box->IsTrigger() && box->ContainsPoint(ball))
                return true;
    return false;
}

float LevelBot::GapAhead(engine::Vec3 ball) {
    // The nearest segment root ahead of the ball that stands in the course (not sunk).
    float best = 3.5f;
    bool found = false;
    for (MoveDownControl* m : GetScene().FindAll<MoveDownControl>()) {
        engine::Vec3 p = m->GetTransform().Position();
        if (p.y < -2 || p.z <= ball.z + 0.5f)
            continue;
        if (!found || p.z - ball.z < best)
            best = p.z - ball.z;
        found = true;
    }
    return best;
}

void LevelBot::OnFrame() {
    HoppingBattleController* c = Controller();
    if (!c || !c->GameStarted() || c->state() == BattleController::State_End)
        return;
    const double now = engine::Time::Now();
    engine::Vec3 p;
    bool visible = VisibleBall(p);
    float speed = 0;
    if (visible && m_HasLast && engine::Time::Delta() > 0)
        speed = (p - m_LastPos).Magnitude() / engine::Time::Delta();
    if (visible) {
        m_LastPos = p;
        m_HasLast = true;
    }
    engine::Input& input = engine::Input::Of(GetScene());
    switch (m_Phase) {
    case Phase::Waiting:
    case Phase::Flying: {
        if (!visible)
            return;
        if (speed > kRollingSpeed) {
            m_StillSince = m_SlowSince = -1;
            return;
        }
        if (!InLandingVolume(p))
            m_SlowSince = -1;
        else if (m_SlowSince < 0)
            m_SlowSince = now;
        if (speed > kStillSpeed)
            m_StillSince = -1;
        else if (m_StillSince < 0)
            m_StillSince = now;
        // Landed: still for a moment, or rolling slowly for a little longer (its tray sinks soon).
        const bool still = m_StillSince >= 0 && now - m_StillSince >= kStillTime;
        if (!still && (m_SlowSince < 0 || now - m_SlowSince < kRollingTime))
            return;
        m_Hold = fixedHold >= 0 ? fixedHold : ChooseHold(GapAhead(p), Unit());
        m_PressPos = p;
        input.Queue(engine::InputEvent::Down(PressPoint()));
        ++m_Presses;
        m_Phase = Phase::Holding;
        m_PhaseStart = now;
        return;
    }
    case Phase::Holding:
        if (now - m_PhaseStart + 1e-6 < m_Hold)
            return;
        if (fixedHold < 0 && !GoodReleasePoint() && now - m_PhaseStart < m_Hold + kMaxExtraHold)
            return;
        input.Queue(engine::InputEvent::Up(PressPoint()));
        m_Phase = Phase::Flying;
        m_StillSince = m_SlowSince = -1;
        m_HasLast = false;
        return;
    }
}
