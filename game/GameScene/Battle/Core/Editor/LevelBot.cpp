#include "GameScene/Battle/Core/Editor/LevelBot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>

#include "GameCommon/Common/Utility/ScreenShots.h"
#include "GameCommon/Common/View/UI/NoticePanel.h"
#include "GameCommon/SceneCommon/Result/ResultSceneUI.h"
#include "GameCommon/SceneCommon/Result/ResultUIDisplayController.h"
#include "GameScene/Battle/Core/BallEntity.h"
#include "GameScene/Battle/Core/HoppingBattleController.h"
#include "GameScene/Battle/Core/ImpactFeedback.h"
#include "GameScene/Battle/Core/MoveDownControl.h"
#include "GameScene/Battle/Core/NorSwingControl.h"
#include "GameScene/Battle/Core/PlayerControl.h"
#include "GameScene/Battle/Core/ReleaseCue.h"
#include "GameScene/Battle/UI/BattleJoinPad.h"
#include "GameScene/Battle/UI/HoppingBattleMainUI.h"
#include "GameScene/Battle/UI/NewPeopelControl.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/Device.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

HOP_REGISTER(LevelBot)

namespace {
constexpr float kStillSpeed = 0.6f;   // metres per second that count as having landed
constexpr double kStillTime = 0.2;    // seconds of that before the bot presses
constexpr float kRollingSpeed = 3.0f; // a ball rolling on a tray this slowly is pressed after kRollingTime
constexpr double kRollingTime = 0.4;
constexpr double kMaxExtraHold = 1.5; // seconds the bot waits past its hold for a good point
constexpr double kResultLook = 2.2;   // seconds the bot looks at a result screen (its reward) before pressing
// Seconds into the first result screen at which it is photographed (with --shots): the stars, the count, the
// coins' flight.
constexpr double kRewardShots[] = {0.5, 0.9, 1.05, 1.35, 1.6, 2.0};
constexpr double kStartRetry = 3.0;
constexpr double kPlayShotAfter = 4.0; // seconds into play of the screenshot of the HUD in play   // seconds
                                       // after which a hold that did not start play is let go
// The simulated person.
constexpr double kReactionMean = 0.2; // seconds from seeing something to pressing or letting go
constexpr double kReactionSpread = 0.025;
constexpr double kReactionMin = 0.15, kReactionMax = 0.3;
constexpr double kGiveUpAfter = 2.5; // seconds past its hold after which it lets go whatever it sees
constexpr double kPi = 3.14159265358979323846;

// An angle in degrees brought into (-180, 180].
double Wrap180(double a) {
    a = std::fmod(a, 360.0);
    if (a <= -180)
        a += 360;
    else if (a > 180)
        a -= 360;
    return a;
}
// An angle in degrees brought into [0, 360).
double Wrap360(double a) {
    a = std::fmod(a, 360.0);
    return a < 0 ? a + 360 : a;
}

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

void LevelBot::MomentShots(double now) {
    // The first throw from the post starts the level; the second, from the first tray, is the one shown.
    if (!ScreenShots::Enabled() || m_Presses != 2)
        return;
    auto once = [&](int bit, const char* label) {
        if (!(m_MomentShots & bit)) {
            ScreenShots::Take(label);
            m_MomentShots |= bit;
        }
    };
    if (m_Phase == Phase::Holding && now - m_PhaseStart < 1e-6)
        once(1, "Ball-at-rest");
    HoppingBattleController* c = Controller();
    PlayerControl* pc = c ? c->playerControl() : nullptr;
    NorSwingControl* nor = pc ? pc->_norSwingControl.Get() : nullptr;
    if (m_Phase == Phase::Holding && nor && nor->m_Ball && nor->Owner()->ActiveInHierarchy()) {
        const engine::Vec3 offset = nor->m_Ball->GetTransform().Position() - nor->GetTransform().Position();
        if (offset.y < -0.97f * offset.Magnitude())
            once(2, "Swing-bottom");
        // The learners' cue, once it shows in full.
        if (const ReleaseCue* cue = GetScene().Find<ReleaseCue>();
            cue && cue->strength > 0 && cue->shown() >= cue->strength * 0.99f)
            once(8, "Release-cue");
    }
    // In flight: off the tray it left and not yet on the next one.
    engine::Vec3 ball;
    if (m_Phase == Phase::Flying && now - m_PhaseStart > 0.05 && VisibleBall(ball) && !InLandingVolume(ball))
        once(4, "In-flight");
}

double LevelBot::Unit() {
    return static_cast<double>(m_Rng()) / 4294967296.0;
}

bool LevelBot::SeeLanding(engine::Vec3 p, float speed, double now) {
    if (!InLandingVolume(p))
        m_SlowSince = -1;
    else if (m_SlowSince < 0)
        m_SlowSince = now;
    if (speed > kStillSpeed)
        m_StillSince = -1;
    else if (m_StillSince < 0)
        m_StillSince = now;
    // Landed: still for a moment, or rolling slowly for a little longer (its tray sinks soon).
    return (m_StillSince >= 0 && now - m_StillSince >= kStillTime) ||
           (m_SlowSince >= 0 && now - m_SlowSince >= kRollingTime);
}

void LevelBot::PressOnTray(engine::Vec3 p, double now) {
    m_Hold = fixedHold >= 0 ? fixedHold : ChooseHold(GapAhead(p), Unit());
    m_PressPos = p;
    engine::Input::Of(GetScene()).Queue(engine::InputEvent::Down(PressPoint()));
    ++m_Presses;
    m_Phase = Phase::Holding;
    m_PhaseStart = now;
    m_LandSeen = -1;
    BeginHumanHold();
    MomentShots(now);
}

bool LevelBot::WaitedToPress(double now) {
    if (m_ReadySince < 0)
        m_ReadySince = now;
    if (now - m_ReadySince + 1e-6 < pressWait)
        return false;
    m_ReadySince = -1;
    return true;
}

double LevelBot::HumanUnit() {
    return (static_cast<double>(m_HumanRng()) + 0.5) / 4294967296.0;
}

double LevelBot::StandardNormal(double u1, double u2) {
    // Box and Muller's transform, written out so that a seed gives the same draws with every standard
    // library.
    return std::sqrt(-2.0 * std::log(u1)) * std::cos(2.0 * kPi * u2);
}

double LevelBot::ReactionTime(double u1, double u2) {
    return std::clamp(kReactionMean + kReactionSpread * StandardNormal(u1, u2), kReactionMin, kReactionMax);
}

double LevelBot::SwingAngle(engine::Vec3 ball, engine::Vec3 hub) {
    const engine::Vec3 o = ball - hub;
    return std::atan2(o.z, -o.y) * 180.0 / kPi;
}

double LevelBot::ReleaseAngle() {
    // Where the exact player's good point begins: the ball 0.85 of the arm ahead of the hub.
    return std::asin(0.85) * 180.0 / kPi;
}

bool LevelBot::HubAndBall(engine::Vec3& hub, engine::Vec3& ball) {
    HoppingBattleController* c = Controller();
    PlayerControl* pc = c ? c->playerControl() : nullptr;
    NorSwingControl* nor = pc ? pc->_norSwingControl.Get() : nullptr;
    engine::SceneObject* b = nor ? nor->m_Ball.Get() : nullptr;
    if (!b || !nor->Owner()->ActiveInHierarchy())
        return false;
    engine::SceneObject* h = nor->_ibochin.Get();
    hub = h ? h->GetTransform().Position() : nor->GetTransform().Position();
    ball = b->GetTransform().Position();
    return (ball - hub).Magnitude() > 1e-4f;
}

void LevelBot::BeginHumanHold() {
    if (!Simulated())
        return;
    m_ReleaseError = skillMs / 1000.0 * StandardNormal(HumanUnit(), HumanUnit());
    m_LastAngleTime = -1;
    m_AngularSpeed = 0;
    m_Aimed = -1;
}

bool LevelBot::HumanRelease(double now) {
    const double held = now - m_PhaseStart;
    if (fixedHold >= 0)
        return held + 1e-6 >= fixedHold + m_ReleaseError;
    if (held > m_Hold + kGiveUpAfter)
        return true;
    engine::Vec3 hub, ball;
    if (!HubAndBall(hub, ball))
        return held + 1e-6 >= m_Hold + m_ReleaseError;
    // The moment aimed at is the ball's first pass through the release angle after the hold; the person
    // follows the swing's rhythm, so it can let go a little before that pass as well as after it.
    const double target = ReleaseAngle();
    const double angle = SwingAngle(ball, hub);
    const double start = m_PhaseStart + m_Hold;
    if (m_LastAngleTime >= 0 && now > m_LastAngleTime) {
        const double turned = Wrap180(angle - m_LastAngle);
        m_AngularSpeed = turned / (now - m_LastAngleTime);
        const double toTarget = Wrap360(target - m_LastAngle);
        if (m_Aimed < 0 && turned > 0 && toTarget <= turned) {
            const double crossed = m_LastAngleTime + (now - m_LastAngleTime) * toTarget / turned;
            if (crossed + 1e-6 >= start)
                m_Aimed = crossed;
        }
    }
    m_LastAngle = angle;
    m_LastAngleTime = now;
    double planned = m_Aimed;
    if (planned < 0) {
        if (m_AngularSpeed < 1)
            return false;
        planned = now + Wrap360(target - angle) / m_AngularSpeed;
        const double period = 360.0 / m_AngularSpeed;
        while (planned + 1e-6 < start)
            planned += period;
    }
    return now + 1e-6 >= planned + m_ReleaseError;
}

HoppingBattleController* LevelBot::Controller() {
    if (!m_Controller) {
        m_Controller = GetScene().Find<HoppingBattleController>();
        // A new level: the bot starts over.
        if (m_Controller) {
            m_PlayShot = false;
            m_MomentShots = 0;
            m_Phase = Phase::Waiting;
            m_HasLast = false;
            m_StillSince = -1;
            m_LandSeen = m_CueSeen = -1;
        }
    }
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

const std::vector<MoveDownControl*>& LevelBot::Segments() {
    // The segments are searched again only when one has come or gone; those standing in the course (active)
    // are handed out in the scene's order.
    const int held = GetScene().Holding(MoveDownControl::StaticType());
    bool known = held == static_cast<int>(m_AllSegments.size());
    for (size_t i = 0; known && i < m_AllSegments.size(); ++i)
        known = static_cast<bool>(m_AllSegments[i]);
    if (!known) {
        m_AllSegments.clear();
        for (MoveDownControl* m : GetScene().FindAll<MoveDownControl>(true))
            m_AllSegments.emplace_back(m);
    }
    m_Segments.clear();
    for (const auto& m : m_AllSegments)
        if (m->Owner()->ActiveInHierarchy())
            m_Segments.push_back(m.Get());
    return m_Segments;
}

bool LevelBot::InLandingVolume(engine::Vec3 ball) {
    for (MoveDownControl* m : Segments())
        for (engine::BoxCollider* box : m->Owner()->GetAll<engine::BoxCollider>())
            if (box->IsTrigger() && box->ContainsPoint(ball))
                return true;
    return false;
}

float LevelBot::GapAhead(engine::Vec3 ball) {
    // The nearest segment root ahead of the ball that stands in the course (not sunk).
    float best = 3.5f;
    bool found = false;
    for (MoveDownControl* m : Segments()) {
        engine::Vec3 p = m->GetTransform().Position();
        if (p.y < -2 || p.z <= ball.z + 0.5f)
            continue;
        if (!found || p.z - ball.z < best)
            best = p.z - ball.z;
        found = true;
    }
    return best;
}

bool LevelBot::ScreenPointOf(engine::SceneObject& element, engine::Vec2& point) {
    auto* rt = element.Get<engine::RectTransform>();
    engine::Canvas* canvas = rt ? rt->RootCanvas() : nullptr;
    if (!canvas || !element.ActiveInHierarchy())
        return false;
    point = canvas->ElementToScreen(element.GetTransform()).Apply(rt->Rect().Center());
    return true;
}

bool LevelBot::AnswerResult(double now) {
    auto* display = dynamic_cast<ResultUIDisplayController*>(m_Result.Get());
    // The scene is searched a few times a second, not every frame.
    if ((!display || !display->panel()) && engine::Time::FrameCount() % 10 == 0)
        if ((display = GetScene().Find<ResultUIDisplayController>()))
            m_Result = display;
    ResultSceneUI* panel = display ? display->panel() : nullptr;
    if (!panel) {
        m_ResultSince = -1;
        return false;
    }
    if (display->answered())
        return true;
    engine::Input& input = engine::Input::Of(GetScene());
    if (m_ResultDown) {
        input.Queue(engine::InputEvent::Up(m_ResultPoint));
        m_ResultDown = false;
        return true;
    }
    if (m_ResultSince < 0)
        m_ResultSince = now;
    if (m_RewardShots < static_cast<int>(std::size(kRewardShots)) && ScreenShots::Enabled() &&
        now - m_ResultSince >= kRewardShots[m_RewardShots]) {
        char label[32];
        std::snprintf(label, sizeof label, "Reward-%.2fs", kRewardShots[m_RewardShots]);
        ScreenShots::Take(label);
        ++m_RewardShots;
    }
    if (now - m_ResultSince < kResultLook)
        return true;
    // Next after a win, again after a loss: the active button bound to that operation.
    const char* wanted = display->data().win ? "OnClicNext" : "OnClickAnotherGame";
    engine::Button* target = nullptr;
    for (engine::Button* b : panel->Owner()->GetAllInDescendants<engine::Button>(false))
        for (const auto& binding : b->onClick.bindings)
            if (binding.method == wanted && !target)
                target = b;
    if (!target || !ScreenPointOf(*target->Owner(), m_ResultPoint))
        return true;
    if (m_ResultPresses == m_ResultShots) {
        ScreenShots::Take(display->data().win ? "Result-win" : "Result-loss");
        ++m_ResultShots;
    }
    input.Queue(engine::InputEvent::Down(m_ResultPoint));
    m_ResultDown = true;
    ++m_ResultPresses;
    m_ResultSince = now + 1.0; // a press the screen did not take is made again a little later
    return true;
}

bool LevelBot::AnswerNotice(double now) {
    // The one panel, once found, is kept while it is up; otherwise the scene is searched a few times a
    // second.
    auto* notice = dynamic_cast<NoticePanel*>(m_Notice.Get());
    if (engine::Time::FrameCount() % 10 == 0 && !(notice && notice->Owner()->ActiveInHierarchy())) {
        notice = GetScene().Find<NoticePanel>();
        m_Notice = notice;
    }
    if (!notice || !notice->isShowing()) {
        m_NoticeSince = -1;
        return false;
    }
    engine::Input& input = engine::Input::Of(GetScene());
    if (m_NoticeDown) {
        input.Queue(engine::InputEvent::Up(m_NoticePoint));
        m_NoticeDown = false;
        return true;
    }
    if (m_NoticeSince < 0)
        m_NoticeSince = now;
    if (now - m_NoticeSince < kResultLook)
        return true;
    for (engine::Button* b : notice->Owner()->GetAllInDescendants<engine::Button>(false))
        for (const auto& binding : b->onClick.bindings)
            if (binding.method == "OnClickConfirm" && ScreenPointOf(*b->Owner(), m_NoticePoint)) {
                input.Queue(engine::InputEvent::Down(m_NoticePoint));
                m_NoticeDown = true;
                m_NoticeSince = now + 1.0;
                return true;
            }
    return true;
}

const NewPeopelControl* LevelBot::Lesson() {
    HoppingBattleController* c = Controller();
    const auto* d = c ? dynamic_cast<const NewPeopelControl*>(c->newpeoplecontrol()) : nullptr;
    if (!engine::Exists(d))
        return nullptr;
    // The lesson runs until its second throw has left the guided swing.
    const engine::SceneObject* guided = d->_NewnorObj.Get();
    return !d->IsAgain || (guided && guided->ActiveSelf()) ? d : nullptr;
}

void LevelBot::PhotographSmash() {
    static constexpr int kAfter[] = {0, 3, 8, 16, 30};
    if (!ScreenShots::Enabled() || m_SmashShots >= static_cast<int>(std::size(kAfter)))
        return;
    const int frame = engine::Time::FrameCount();
    if (m_SmashFrame < 0) {
        const ImpactFeedback* f = ImpactFeedback::Of(Controller());
        if (!f || f->bursts() == 0)
            return;
        m_SmashFrame = frame;
    }
    if (frame - m_SmashFrame >= kAfter[m_SmashShots]) {
        ScreenShots::Take("Smash-f" + std::to_string(kAfter[m_SmashShots]));
        ++m_SmashShots;
    }
}

void LevelBot::LiftAtEnd() {
    // A finger still down at the end is lifted, so that the result screen gets a fresh press.
    if (m_Phase == Phase::Holding || m_Phase == Phase::Starting) {
        engine::Input::Of(GetScene()).Queue(engine::InputEvent::Up(PressPoint()));
        m_Phase = Phase::Waiting;
    }
}

HoppingBattleMainUI* LevelBot::Hud() {
    HoppingBattleMainUI* hud = m_Hud.Get();
    if (!hud || !hud->Owner()->ActiveInHierarchy()) {
        hud = GetScene().Find<HoppingBattleMainUI>();
        m_Hud = hud;
    }
    return hud;
}

void LevelBot::StartFromHud(double now) {
    // In the app play starts from the HUD: the bot holds on it, and that hold is the first press.
    HoppingBattleMainUI* hud = Hud();
    // It presses once the HUD's touch surface is up (after the level's opening camera move).
    if (!hud || !hud->HasStarted() || !hud->touchPad || !hud->touchPad->Owner()->ActiveInHierarchy())
        return;
    engine::Input& in = engine::Input::Of(GetScene());
    if (m_Phase != Phase::Starting) {
        if (!WaitedToPress(now))
            return;
        in.Queue(engine::InputEvent::Down(PressPoint()));
        m_Phase = Phase::Starting;
        m_PhaseStart = now;
    } else if (now - m_PhaseStart > kStartRetry) {
        in.Queue(engine::InputEvent::Up(PressPoint()));
        m_Phase = Phase::Waiting;
    }
}

void LevelBot::HoldFromStart(double now) {
    // The start hold has started play: it goes on as the first throw's press.
    engine::Vec3 ball;
    VisibleBall(ball);
    m_PressPos = ball;
    m_Hold = fixedHold >= 0 ? fixedHold : ChooseHold(GapAhead(ball), Unit());
    ++m_Presses;
    m_Phase = Phase::Holding;
    m_PhaseStart = now;
    BeginHumanHold();
}

LevelBot::BallSight LevelBot::WatchBall() {
    BallSight s;
    s.visible = VisibleBall(s.position);
    s.speedSeen = s.visible && m_HasLast && engine::Time::Delta() > 0;
    if (s.speedSeen)
        s.speed = (s.position - m_LastPos).Magnitude() / engine::Time::Delta();
    if (s.visible) {
        m_LastPos = s.position;
        m_HasLast = true;
    }
    return s;
}

void LevelBot::FollowLesson(const NewPeopelControl& lesson, double now) {
    // During the first-play lesson the bot does only what the hints say: it holds while "hold" (the first
    // hint, or the third after the first throw) shows on the guided swing, and lets go when "release now"
    // shows.
    engine::Input& input = engine::Input::Of(GetScene());
    const engine::SceneObject* guided = lesson._NewnorObj.Get();
    const bool onGuided = guided && guided->ActiveInHierarchy();
    // One screenshot of each hint as it first shows (with --shots).
    const bool hints[4] = {lesson.introid1, lesson.introid2, lesson.introid3, lesson.introid4};
    for (int k = 0; k < 4; ++k)
        // "Hold again" shows once the ball is back on the guided swing.
        if (hints[k] && (k != 2 || onGuided) && !(m_HintShots & (1 << k))) {
            ScreenShots::Take("Lesson-hint" + std::to_string(k + 1));
            m_HintShots |= 1 << k;
        }
    if (m_Phase == Phase::Holding) {
        // A fixed hold lets go after that time, whatever the hints say.
        const bool cue = lesson.introid2 || lesson.introid4;
        bool release = fixedHold >= 0 ? now - m_PhaseStart + 1e-6 >= fixedHold : cue;
        if (Simulated()) {
            // A person lets go a reaction time after the hint shows, and later by its error either way: the
            // guided swing waits for it.
            if (!cue)
                m_CueSeen = -1;
            else if (m_CueSeen < 0)
                m_CueSeen = now;
            release = fixedHold >= 0 ? HumanRelease(now)
                                     : cue && now - m_CueSeen + 1e-6 >= m_Reaction + std::abs(m_ReleaseError);
        }
        if (release) {
            input.Queue(engine::InputEvent::Up(PressPoint()));
            m_Phase = Phase::Flying;
            m_StillSince = m_SlowSince = -1;
            m_HasLast = false;
            m_CueSeen = -1;
        }
    } else if (onGuided && (lesson.introid1 || lesson.introid3)) {
        // A person presses a reaction time after the hint shows.
        if (Simulated() && m_CueSeen < 0) {
            m_CueSeen = now;
            m_Reaction = ReactionTime(HumanUnit(), HumanUnit());
        }
        if (Simulated() && now - m_CueSeen + 1e-6 < m_Reaction)
            return;
        if (!WaitedToPress(now))
            return;
        input.Queue(engine::InputEvent::Down(PressPoint()));
        ++m_Presses;
        m_Phase = Phase::Holding;
        m_PhaseStart = now;
        m_CueSeen = -1;
        BeginHumanHold();
    }
}

void LevelBot::PressAfterLanding(const BallSight& ball, double now) {
    MomentShots(now);
    if (!ball.visible)
        return;
    if (ball.speed > kRollingSpeed) {
        m_StillSince = m_SlowSince = m_ReadySince = m_LandSeen = -1;
        return;
    }
    if (Simulated() && !ball.speedSeen)
        return;
    const bool landed = SeeLanding(ball.position, ball.speed, now);
    if (Simulated()) {
        // A person sees the ball land as the exact player does and presses a reaction time later.
        if (!landed && m_LandSeen < 0)
            return;
        if (m_LandSeen < 0) {
            m_LandSeen = now;
            m_Reaction = ReactionTime(HumanUnit(), HumanUnit());
        }
        if (now - m_LandSeen + 1e-6 < m_Reaction)
            return;
    } else if (!landed) {
        return;
    }
    if (!WaitedToPress(now))
        return;
    PressOnTray(ball.position, now);
}

void LevelBot::ReleaseWhenDue(double now) {
    MomentShots(now);
    if (Simulated() ? !HumanRelease(now) : now - m_PhaseStart + 1e-6 < m_Hold)
        return;
    if (!Simulated() && fixedHold < 0 && !GoodReleasePoint() && now - m_PhaseStart < m_Hold + kMaxExtraHold)
        return;
    engine::Input::Of(GetScene()).Queue(engine::InputEvent::Up(PressPoint()));
    m_Phase = Phase::Flying;
    m_PhaseStart = now;
    m_StillSince = m_SlowSince = m_LandSeen = -1;
    m_HasLast = false;
}

void LevelBot::OnFrame() {
    const double now = engine::Time::Now();
    PhotographSmash();
    // A message box in the way is read and closed first, then a result screen.
    if (AnswerNotice(now) || AnswerResult(now))
        return;
    HoppingBattleController* c = Controller();
    if (!c)
        return;
    if (c->state() == BattleController::State_End) {
        LiftAtEnd();
        return;
    }
    if (!c->GameStarted()) {
        StartFromHud(now);
        return;
    }
    if (!m_PlayShot && c->time() > kPlayShotAfter) {
        ScreenShots::Take("HUD-in-play");
        m_PlayShot = true;
    }
    if (m_Phase == Phase::Starting) {
        HoldFromStart(now);
        return;
    }
    const BallSight ball = WatchBall();
    if (const NewPeopelControl* lesson = Lesson()) {
        FollowLesson(*lesson, now);
        return;
    }
    if (m_Phase == Phase::Holding)
        ReleaseWhenDue(now);
    else
        PressAfterLanding(ball, now);
}
