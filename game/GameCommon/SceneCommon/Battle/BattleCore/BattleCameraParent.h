#pragma once
// A camera rig that eases its local position towards a target, by a fixed share per frame.
#include "engine/core/Component.h"
#include "engine/math/Vec.h"

namespace engine {
class Camera;
}

class BattleCameraParent : public engine::Component {
    HOP_COMPONENT(BattleCameraParent, engine::Component)
  public:
    engine::Ref<engine::Camera> cam;
    float followY = 0;
    float lerpSpeed = 0.5f;

    void SetRolePosition(engine::Vec3 position);
    engine::Vec3 targetPos() const { return m_TargetPos; }

    void OnCreate() override;
    void OnFrame() override;
    void Reflect(engine::FieldVisitor& v) override;

  private:
    engine::Vec3 m_TargetPos;
    engine::Vec3 m_TargetStartPos;
    float m_CurSmoothTime = 0;
};
