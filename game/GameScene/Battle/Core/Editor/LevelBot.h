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

#include "engine/core/Component.h"
#include "engine/math/Vec.h"

class HoppingBattleController;
class NewPeopelControl;

class LevelBot : public engine::Component {
    HOP_COMPONENT(LevelBot, engine::Component)
  public:
    // A fixed hold in seconds for every press; negative lets the bot choose.
    double fixedHold = -1;
    // Seconds the bot waits, once it would press, before it presses (a player who takes their time).
    double pressWait = 0;
    void Seed(uint64_t seed) { m_Rng.seed(static_cast<std::mt19937::result_type>(seed)); }
    int presses() const { return m_Presses; }
    double lastHold() const { return m_Hold; }

    // The screen point (the input's pixels) at the middle of a UI element, or false when it is not laid out.
    static bool ScreenPointOf(engine::SceneObject& element, engine::Vec2& point);
    int resultPresses() const { return m_ResultPresses; }

    // The hold the bot chooses for a visible gap (metres from the ball to the next landing ahead); `unit` in
    // [0, 1).
    static double ChooseHold(float gap, double unit);

    void OnFrame() override;

  private:
    enum class Phase { Waiting, Starting, Holding, Flying };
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

    Phase m_Phase = Phase::Waiting;
    std::mt19937 m_Rng{1};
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
    engine::Ref<engine::Component> m_Notice;
    double m_NoticeSince = -1;
    bool m_NoticeDown = false;
    engine::Vec2 m_NoticePoint;
    engine::Ref<engine::Component> m_Result;
    double m_ResultSince = -1;
    bool m_ResultDown = false;
    engine::Vec2 m_ResultPoint;
};
