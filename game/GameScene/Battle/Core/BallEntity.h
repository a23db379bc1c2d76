/*
 * Holds the outcome state and the movement sample that other battle code reads from the ball. The
 * state starts as normal, and OnWin or OnFail replaces it; nothing here sets it back.
 */
#pragma once
// The thrown ball as the rules see it: the level's outcome state, its sampled movement, and its pushes on
// the cubes it touches.
#include "GameCommon/SceneCommon/Battle/BattleCore/ViewEntity.h"
#include "engine/math/Vec.h"

namespace engine {
class RigidBody;
class BoxCollider;
} // namespace engine

class BallEntity : public ViewEntity {
    HOP_COMPONENT(BallEntity, ViewEntity)
  public:
    static constexpr int State_Normal = 0;
    static constexpr int State_Win = 1;
    static constexpr int State_Fail = 2;

    // Scales the impulse in CubeEntity::BeHit: centre offset times sampled movement times this
    // factor. An offset of 1 and a movement of 0.2 give 1 * 0.2 * 10 = 2.
    float hitCubeFactor = 10;
    bool isPlayer = false;
    // Frames between position samples. A larger value makes moveVec longer at the same speed, and
    // so strengthens the pushes on cubes.
    int checkPosInterval = 2;

    int state() const { return m_State; }
    bool win() const { return m_State == State_Win; }
    bool fail() const { return m_State == State_Fail; }
    bool gaming() const { return m_State == State_Normal; }
    engine::RigidBody* Rigidbody();
    engine::BoxCollider* BoxCollider();
    engine::Vec3 moveVec() const { return m_Vec; }
    engine::Vec3 dir() const { return m_Vec.Normalized(); }

    void OnWin();
    void OnFail();
    void OnEnd();

    void OnFrame() override;
    void OnTriggerEntered(engine::Collider& other) override;
    void OnCollisionEntered(const engine::Contact& contact) override;
    void Reflect(engine::FieldVisitor& v) override;

  private:
    void PlayBlockSound();

    int m_State = State_Normal;
    engine::Ref<engine::RigidBody> m_Rigidbody;
    engine::Ref<engine::BoxCollider> m_BoxCollider;
    float m_LastPlayBlockSoundTime = 0;
    engine::Vec3 m_OldBallPos;
    engine::Vec3 m_Vec;
};
