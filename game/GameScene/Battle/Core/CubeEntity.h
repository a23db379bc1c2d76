#pragma once
// One small cube of a destructible block: pushed away when the ball touches it, released when it loses the
// support of its neighbour on the checked side, and reporting bumps by the ball to its block.
#include "GameCommon/Common/Utility/Callback.h"
#include "GameCommon/SceneCommon/Battle/BattleCore/ViewEntity.h"
#include "engine/math/Vec.h"

namespace engine {
class RigidBody;
}
class OverlapDetecter;
class BlockEntity;
class BallEntity;

class CubeEntity : public ViewEntity {
    HOP_COMPONENT(CubeEntity, ViewEntity)
  public:
    enum class CheckDir : int { none = 0, up = 1, right = 2, down = 3, left = 4 };

    CheckDir checkDir = CheckDir::down;
    engine::Vec3 detecterColSize{0.9f, 0.5f, 1.f};

    void BeHit(BallEntity* ball);
    OverlapDetecter* detecter() const;
    BlockEntity* block() const;

    void OnFirstFrame() override;
    void OnFrame() override;
    void OnCollisionEntered(const engine::Contact& contact) override;
    void Reflect(engine::FieldVisitor& v) override;

  protected:
    // The support rule shared with subclasses: the cube may fall now.
    bool ShouldRelease();
    // Only the release rule reads the probe, and a released cube never becomes kinematic again: from then on
    // the probe would only ride the falling cube and test it against everything it passes, so it leaves.
    void RetireDetecterOnceReleased();

    engine::Ref<OverlapDetecter> m_Detecter;
    engine::Ref<engine::RigidBody> m_Rigidbody;
    engine::Ref<engine::Collider> m_Collider;
    engine::Ref<BlockEntity> m_Block;
    Callback m_OnBehit;
};

HOP_ENUM_NAMES(CubeEntity::CheckDir, {"none", 0}, {"up", 1}, {"right", 2}, {"down", 3}, {"left", 4});
