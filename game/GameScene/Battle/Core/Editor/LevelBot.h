#pragma once
// An automatic player: presses, holds and releases through the same input path as a finger (the input
// service's queue, then the UI event system and the touch pad). It presses once the ball has landed and
// slowed down, holds at least a time chosen from the gap it sees ahead (with a seeded variation) and long
// enough for the tray under the ball to sink, and then lets go when it sees the ball rising at the front of
// its circle. A fixed hold releases after exactly that; a wait delays every press by that long.
// In the app it also starts play by holding on the HUD (whose start hold is the first swing's press), and on
// the result screen it presses next after a win and again after a loss, at the button's place on screen.
#include <cstdint>
#include <random>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vec.h"

class HoppingBattleController;
class HoppingBattleMainUI;
class MoveDownControl;
class NewPeopelControl;

class LevelBot : public engine::Component {
    HOP_COMPONENT(LevelBot, engine::Component)
  public:
    // A fixed hold in seconds for every press; negative lets the bot choose.
    double fixedHold = -1;
    // Seconds the bot waits, once it would press, before it presses (a player who takes their time).
    double pressWait = 0;
    // The spread (standard deviation) of a simulated person's release timing in milliseconds; negative for
    // the exact player.
    double skillMs = -1;
    void Seed(uint64_t seed) {
        m_Rng.seed(static_cast<std::mt19937::result_type>(seed));
        m_HumanRng.seed(static_cast<std::mt19937::result_type>(seed ^ 0x5bd1e995u));
    }
    int presses() const { return m_Presses; }
    double lastHold() const { return m_Hold; }

    // The screen point (the input's pixels) at the middle of a UI element, or false when it is not laid out.
    static bool ScreenPointOf(engine::SceneObject& element, engine::Vec2& point);
    int resultPresses() const { return m_ResultPresses; }

    // The hold the bot chooses for a visible gap (metres from the ball to the next landing ahead); `unit` in
    // [0, 1).
    static double ChooseHold(float gap, double unit);
    // The person's reaction time in seconds for two uniform draws in (0, 1): about 0.2 s.
    static double ReactionTime(double u1, double u2);
    // A standard normal draw from two uniform draws in (0, 1).
    static double StandardNormal(double u1, double u2);
    // The angle of the ball around the swing's hub in degrees, 0 straight below it and 90 level in front
    // of it (ahead along the course), in (-180, 180].
    static double SwingAngle(engine::Vec3 ball, engine::Vec3 hub);
    // The angle at which the exact player lets go (its good point begins there).
    static double ReleaseAngle();

    void OnFrame() override;

  private:
    enum class Phase { Waiting, Starting, Holding, Flying };
    // What the bot sees of the ball this frame: where it is and how fast it moved since the last frame.
    struct BallSight {
        bool visible = false;
        engine::Vec3 position;
        float speed = 0;
        bool speedSeen = false; // seen in the last frame too, so that the speed is measured
    };
    // The steps of a frame, in order: the end of a battle lifts a finger still down; before play the bot
    // holds on the HUD; the start hold goes on as the first throw's press; then it watches the ball and
    // follows the lesson's hints, or lets go of a hold when due, or presses after a landing.
    void LiftAtEnd();
    void StartFromHud(double now);
    void HoldFromStart(double now);
    BallSight WatchBall();
    void FollowLesson(const NewPeopelControl& lesson, double now);
    void ReleaseWhenDue(double now);
    void PressAfterLanding(const BallSight& ball, double now);
    // The HUD while it is up (kept once found), or null.
    HoppingBattleMainUI* Hud();
    // The course's segments standing in it (active), in the scene's order.
    const std::vector<MoveDownControl*>& Segments();
    // Presses the result screen's button once it has been up a moment; true while a result screen is up.
    bool AnswerResult(double now);
    // Presses the notice panel's confirm button once it has been up a moment; true while one is showing.
    bool AnswerNotice(double now);
    HoppingBattleController* Controller();
    // The first-play lesson's driver while the lesson runs, or null.
    const NewPeopelControl* Lesson();
    bool VisibleBall(engine::Vec3& position);
    // Whether the swinging ball is in the front, rising part of its circle.
    bool GoodReleasePoint();
    float GapAhead(engine::Vec3 ball);
    // Whether the ball is inside a segment's landing volume (it rolls on a tray rather than flies).
    bool InLandingVolume(engine::Vec3 ball);
    double Unit();
    // Shots of the first block burst, a few frames apart (with --shots).
    void PhotographSmash();
    // Whether the bot, ready to press since the first call after the last press, has waited `pressWait`.
    bool WaitedToPress(double now);
    // Follows the ball at `p` moving at `speed` on a tray: whether it has landed (at rest for a moment, or
    // rolling slowly a little longer).
    bool SeeLanding(engine::Vec3 p, float speed, double now);
    // Presses for the throw from the tray the ball lies on at `p`.
    void PressOnTray(engine::Vec3 p, double now);
    // A uniform draw in (0, 1) of the simulated person's own generator.
    double HumanUnit();
    bool Simulated() const { return skillMs >= 0; }
    // The simulated person's hold: it tracks the drawn ball around the drawn hub and lets go when its
    // planned moment comes; true once it has let go.
    bool HumanRelease(double now);
    // Draws the error of the press just made and forgets the swing seen before it.
    void BeginHumanHold();
    bool HubAndBall(engine::Vec3& hub, engine::Vec3& ball);

    Phase m_Phase = Phase::Waiting;
    std::mt19937 m_Rng{1};
    std::mt19937 m_HumanRng{1};
    // The simulated person: when it saw the ball land and how long it takes to react, the error of this
    // press's release, the swing as last seen and the moment aimed at once the ball has passed it.
    double m_LandSeen = -1;
    double m_Reaction = 0.2;
    double m_ReleaseError = 0;
    double m_LastAngle = 0;
    double m_LastAngleTime = -1;
    double m_AngularSpeed = 0; // degrees per second, as seen over the last frame
    double m_Aimed = -1;
    double m_CueSeen = -1; // the lesson's hint, when the person first saw it
    engine::Ref<HoppingBattleController> m_Controller;
    engine::Vec3 m_LastPos;
    engine::Vec3 m_PressPos;
    bool m_HasLast = false;
    double m_StillSince = -1;
    double m_SlowSince = -1;
    double m_PhaseStart = 0;
    double m_Hold = 0;
    double m_ReadySince = -1;
    int m_Presses = 0;
    int m_ResultPresses = 0;
    int m_ResultShots = 0;
    bool m_PlayShot = false;
    int m_HintShots = 0;   // the lesson's hints already photographed, one bit each
    int m_SmashFrame = -1; // frame of the first block burst, photographed over the frames after it
    int m_SmashShots = 0;
    int m_RewardShots = 0; // shots of the first result's reward taken
    // The moments of a throw from a tray already photographed in this level, one bit each (see MomentShots).
    int m_MomentShots = 0;
    // With --shots, one screenshot each of the first throw from a tray: the ball at rest as the press comes,
    // the ball at the bottom of its swing, the release cue once it shows in full (on levels that have one),
    // and the ball in mid-flight.
    void MomentShots(double now);
    engine::Ref<HoppingBattleMainUI> m_Hud;
    std::vector<engine::Ref<MoveDownControl>> m_AllSegments; // every segment of the scene, active or not
    std::vector<MoveDownControl*> m_Segments;                // those active, as last handed out
    engine::Ref<engine::Component> m_Notice;
    double m_NoticeSince = -1;
    bool m_NoticeDown = false;
    engine::Vec2 m_NoticePoint;
    engine::Ref<engine::Component> m_Result;
    double m_ResultSince = -1;
    bool m_ResultDown = false;
    engine::Vec2 m_ResultPoint;
};
