#pragma once
// On a segment's root: when the ball lands, unlocks presses and reports the segment, then sinks it; the
// next press places the next segment ahead of the ball and raises it into place.
#include "GameCommon/SceneCommon/Battle/BattleCore/ViewEntity.h"
#include "engine/math/Vec.h"

#include <vector>

class CollisiondetectionControl;
class HoppingBattleController;

class MoveDownControl : public ViewEntity {
    HOP_COMPONENT(MoveDownControl, ViewEntity)
  public:
    float Speed = 16;
    engine::Ref<engine::SceneObject> nextlevel;
    float Distance = 12;
    // A segment that has sunk is deactivated, so that it costs nothing afterwards.
    bool sinkDeactivates = true;
    // Seconds this tray holds the ball after it lands before it takes a press (0: it takes one at once). A
    // press made meanwhile does nothing; the hold ends on the first frame after it with no finger down, and
    // the sink comes 0.8 s after the next press, or 1.3 s after the hold if no press comes.
    float holdTime = 0;

    // Seconds from the ball's first landing on this segment until it starts to sink.
    static constexpr float kSinkDelay = 1.3f;
    // Seconds from the first press after a hold to the sink: the sink's delay less about the time from a
    // landing to a player's press.
    static constexpr float kSinkAfterHeldPress = 0.8f;

    // The sink, 1.3 s after the ball landed. On the first-play level (the one with the lesson) a tray that no
    // press has followed yet waits for that press instead: a new player who takes their time must not see the
    // ball go down with the tray, or the tray go before the press that brings the next segment. There only
    // the back wall goes down out of the throw's way; the floor stays until the ball has reached the next
    // segment, so that a throw let go far too late, which goes up with no speed, comes back down on it, and
    // the press comes back once the ball lies still on it again.
    void Wait();
    bool reached() const { return Isproduce; }
    // Game seconds left until this segment starts to sink; negative until the ball has landed on it and once
    // it sinks.
    double SinkIn() const;
    bool sinking() const { return isMove; }
    // The share of this tray's hold that has passed, 0 at the landing to 1 at its end; negative while no hold
    // runs.
    double HoldDone() const;
    bool rising() const { return isrise; }

    // Switches this segment on: everything but its groups of cubes at once, then those groups one per frame.
    void SwitchOn();

    void OnFirstFrame() override;
    void OnFrame() override;
    void OnTriggerEntered(engine::Collider& other) override;
    void Reflect(engine::FieldVisitor& v) override;

  private:
    void InstanNectLevel();
    // Where the next segment's root goes for a rope end at `ropeEndZ`: `Distance` ahead of it, and never
    // overlapping this segment's landing volume.
    float NextSegmentZ(float ropeEndZ) const;
    bool RopeEndZ(float& z);
    bool LessonWaitsForPress();
    bool LessonLevel();
    // The sink for a throw on the first-play level: the back wall goes down, the floor waits.
    void SinkForThrow();
    // On the first-play level: the floor goes once the ball has reached the next segment, and a ball come
    // back to rest on it gets its press again.
    void LessonFrame();
    HoppingBattleController* hopping();
    engine::Routine SwitchOnOnePerFrame(std::vector<engine::Ref<engine::SceneObject>> groups);

    bool isMove = false;
    engine::Vec3 vecdown;
    bool isrise = false;
    bool Isproduce = false;
    double m_ReachedAt = 0; // game time of the ball's first landing
    bool Isdown = false;
    engine::Ref<CollisiondetectionControl> _collisiondetection;
    bool IsFirst = true;
    float swingpos = 0;
    bool m_SinkOnPress = false;
    double m_HoldEnds = -1;      // game time at which the tray's hold ends; negative while none runs
    bool m_HeldPressDue = false; // the hold is over and no press has come yet
    // The hold is over: presses are taken, and the sink comes 1.3 s later or 0.8 s after the next press.
    void EndHold();
    bool m_WallSinking = false; // first-play level: the back wall going down
    bool m_FloorWaits = false;  // first-play level: the floor waits for the ball to reach the next segment
    double m_StillSince = -1;   // first-play level: since when the ball has lain still on this floor
};
