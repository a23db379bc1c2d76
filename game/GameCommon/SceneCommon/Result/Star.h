#pragma once
// One star slot of the result screen: the filled star inside it is shown when the star was earned, and pops
// in (overshooting, then settling) after a delay so that the stars appear one after another, each with the
// star sound at its own pitch.
#include "engine/core/Component.h"

class Star : public engine::Component {
    HOP_COMPONENT(Star, engine::Component)
  public:
    engine::Ref<engine::SceneObject> starIcon;
    float popPitch = 1; // the pitch of its sound (the stars rise one step each)

    void Init(bool showStar) { Init(showStar, 0); }
    void Init(bool showStar, float popDelay);
    bool shown() const;
    void Reflect(engine::FieldVisitor& v) override;

  private:
    engine::Routine Pop(float delay);
};
