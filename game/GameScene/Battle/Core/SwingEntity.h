#pragma once
// A stand-alone swing: a rigid body turned kinematically, then released with a push along the ball's
// movement. Nothing in the game's flow drives it.
#include "GameCommon/SceneCommon/Battle/BattleCore/ViewEntity.h"

namespace engine {
class RigidBody;
}
class BallEntity;

class SwingEntity : public ViewEntity {
    HOP_COMPONENT(SwingEntity, ViewEntity)
  public:
    engine::Ref<engine::RigidBody> rigid;
    float rotateSpeed = 1;
    float addSpeedPerSecond = 0.5f;
    float maxRotateSpeed = 10;
    float power = 10;
    float minDirFactor = 1.5f;

    void Rotate();
    void Release();
    float curSpeed() const { return m_CurSpeed; }
    bool rotating() const { return m_Rotating; }

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;
    void Reflect(engine::FieldVisitor& v) override;

  private:
    void DoRelease();

    engine::Ref<BallEntity> m_Ball;
    float m_CurSpeed = 0;
    bool m_Rotating = false;
    bool m_ToRelease = false;
    float m_LastAddSpeedTime = 0;
};
