#pragma once
// On a segment's root: while the ball lies on the segment and the segment is about to sink, a countdown ring
// on the floor around the ball runs out as the sinking comes, so that the player sees how long is left. On a
// tray that holds the ball before it takes a press, the ring first fills in its own colour while the hold
// runs. It only shows what the segment's own sinking does (MoveDownControl) and changes nothing of it.
#include <memory>

#include "engine/core/Component.h"
#include "engine/math/Vec.h"

namespace engine {
class Material;
class Mesh;
} // namespace engine
class MoveDownControl;

class SinkTell : public engine::Component {
    HOP_COMPONENT(SinkTell, engine::Component)
  public:
    float radius = 0.32f;
    float width = 0.07f;
    engine::Color startColor{1.f, 0.79f, 0.24f, 0.95f}; // sun
    engine::Color endColor{1.f, 0.42f, 0.34f, 0.95f};   // coral
    engine::Color holdColor{0.3f, 0.59f, 1.f, 0.95f};   // sky blue: the hold's ring, filling

    // The share of the countdown left, 1 at the landing to 0 at the sinking; negative while no countdown
    // runs or the ball is not on this segment.
    float Left() const;
    // The share of the tray's hold that has passed, 0 to 1, while it holds the ball; negative otherwise.
    float Held() const;

    void OnFrame() override;
    void Reflect(engine::FieldVisitor& v) override;

  private:
    bool BallOnSegment(engine::Vec3& ball) const;
    std::shared_ptr<engine::Mesh> m_Ring;
    std::shared_ptr<engine::Material> m_Material;
};
