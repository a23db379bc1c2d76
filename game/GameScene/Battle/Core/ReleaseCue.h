#pragma once
// A cue for learners: while the player holds, a short dotted arc shows where a release at this moment would
// send the ball (the throw's start velocity under gravity and the ball's drag). It shows only while a release
// throws at once; a release elsewhere on the circle waits for the swing to come round. `strength` (0 to 1,
// set per map by the level content) scales how strongly it is drawn; at 0 it draws nothing.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vec.h"

namespace engine {
class Material;
class Mesh;
} // namespace engine
class PlayerControl;

class ReleaseCue : public engine::Component {
    HOP_COMPONENT(ReleaseCue, engine::Component)
  public:
    float strength = 0;
    engine::Ref<PlayerControl> _playerControl;
    int dotCount = 14;
    float dotSpacing = 0.06f; // seconds of flight between two dots
    float dotSize = 0.09f;
    engine::Color dotColor{0.17f, 0.18f, 0.26f, 1.f}; // ink: reads on the white trays and the sky alike

    // Where a release now would carry the ball, one point per dot; empty when a release now would not throw
    // at once (or nothing is swinging).
    std::vector<engine::Vec3> PredictedPath() const;
    // How strongly the cue shows this frame, 0 to `strength`: it fades in while the player holds and out
    // after the release.
    float shown() const { return m_Shown; }

    void OnFrame() override;
    void Reflect(engine::FieldVisitor& v) override;

  private:
    void PredictPath(std::vector<engine::Vec3>& path) const; // PredictedPath into `path`
    float m_Shown = 0;
    std::vector<engine::Vec3> m_Path;
    std::shared_ptr<engine::Mesh> m_Dot;
    std::vector<std::shared_ptr<engine::Material>> m_Materials;
};
