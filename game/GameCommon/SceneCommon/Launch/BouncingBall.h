#pragma once
// The ball of the splash and the fake loading screen: it hops up from where the template puts it and falls
// back, over and over, by chained moves of its own UI tween component (a decelerating rise, an accelerating
// fall), so it keeps the tween library's timing and stops with its scene object; its shadow follows by
// scale tweens.
#include "engine/core/Component.h"
#include "engine/math/Vec.h"

class UIAnim;

class BouncingBall : public engine::Component {
    HOP_COMPONENT(BouncingBall, engine::Component)
  public:
    float height = 140;     // how far the ball rises, canvas units
    float riseTime = 0.36f; // seconds up; the fall takes as long
    // A shadow on the ground below (optional): it shrinks while the ball is up and grows back as it lands.
    engine::Ref<engine::SceneObject> shadow;
    float shadowScaleUp = 0.55f;
    // Hops started so far (for tests).
    int hops() const { return m_Hops; }
    engine::Vec2 ground() const { return m_Ground; }

    void OnFirstFrame() override;
    void Reflect(engine::FieldVisitor& v) override;

  private:
    UIAnim* Anim();
    void ScaleShadow(float scale, float time);
    void Rise();
    void Fall();

    engine::Vec2 m_Ground;
    int m_Hops = 0;
};
