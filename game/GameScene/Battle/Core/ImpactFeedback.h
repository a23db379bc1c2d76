#pragma once
// How a hit feels, around the rules and never changing them: a shake of the level camera's picture (the
// camera and its follow never move for it), a hit pause of a few frames for the heaviest hits (the game
// stands still and then goes on exactly as it would have), cube debris that tumbles and fades, the "+N" of a
// burst over the hit, and the heavy haptic. One per battle, on the controller's scene object.
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vec.h"

namespace engine {
class Camera;
class ParticleSystem;
} // namespace engine
class BattleController;
class NumInfo;

class ImpactFeedback : public engine::Component {
    HOP_COMPONENT(ImpactFeedback, engine::Component)
  public:
    // The weight of a hit: a cube knocked by the ball, the breakable block broken, a block burst.
    enum class Hit { Graze, Break, Burst };
    struct Feel {
        float shakePixels;  // on a screen 1080 pixels wide
        float shakeSeconds; // decaying to nothing
        int pauseFrames;    // frames the game stands still
        bool haptic;
    };
    static Feel FeelOf(Hit hit);

    // The battle's feedback, made on first use; null without a controller.
    static ImpactFeedback* Of(BattleController* controller);

    // A hit at `at`. A burst shows `count` as "+count" over the hit (none when 0); bursts within a moment of
    // each other add up in one number.
    void OnHit(Hit hit, engine::Vec3 at, int count = 0);
    // A cube leaving play at once (a burst takes it off, a broken block's piece goes): a piece of debris in
    // its colour and size flies on from it, tumbling and fading within a second. `from` is where the blow
    // came from.
    void Debris(const engine::SceneObject& cube, engine::Vec3 from);

    int debrisCount() const;
    int bursts() const { return m_Bursts; } // block bursts so far

    // No shake while the player holds: they are judging a release.
    void OnFrame() override;

  private:
    engine::ParticleSystem* DebrisSystem();
    engine::Camera* LevelCamera() const;

    engine::Ref<engine::ParticleSystem> m_Debris;
    engine::Ref<NumInfo> m_Number; // the latest "+N"
    double m_NumberTime = 0;
    int m_NumberCount = 0;
    int m_Bursts = 0;
};
