#pragma once
// One small cube of a destructible block: pushed away when the ball touches it, released when it loses the
// support of its neighbour on the checked side, and reporting bumps by the ball to its block.
//
// The support is sensed by a probe volume on the checked side, but only once it can tell anything: while a
// cube of the same block that the probe's place reaches into still rests there, the probe would count it and
// the cube stays; so such a cube gets its probe only when the last of those neighbours is let go (the block
// makes it at its next physics step), and a cube with no such neighbour gets it on its first frame.
#include <vector>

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
    // Lets a cube's body go (no longer kinematic); the cubes resting on it are told, so that they start
    // sensing their support. Every release of a cube goes through here.
    static void Release(engine::RigidBody& body);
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
    // The probe, where the first frame placed it (its position local to the cube, or in the world).
    void CreateDetecter(bool local);
    // The last resting neighbour it stood on has been let go: the block makes its probe at its next step.
    void LoseSupport();
    friend class BlockEntity;

    engine::Ref<OverlapDetecter> m_Detecter;
    engine::Ref<engine::RigidBody> m_Rigidbody;
    engine::Ref<engine::Collider> m_Collider;
    engine::Ref<BlockEntity> m_Block;
    Callback m_OnBehit;

    // The probe's placement, kept from the first frame for a probe made later.
    engine::Vec3 m_DetecterPosition, m_DetecterScale;
    bool m_DetecterScaled = false;
    bool m_HasDetecter = false;
    // The neighbours the probe would reach into (and how many of them still rest), and the cubes that rest
    // on this one.
    std::vector<engine::Ref<CubeEntity>> m_Under;
    int m_Supports = 0;
    std::vector<engine::Ref<CubeEntity>> m_Resting;
};

HOP_ENUM_NAMES(CubeEntity::CheckDir, {"none", 0}, {"up", 1}, {"right", 2}, {"down", 3}, {"left", 4});
