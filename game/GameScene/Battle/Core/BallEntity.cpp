/*
 * Tracks the ball's movement, passes its touches on to block cubes and freezes it when the level
 * ends. Trigger contacts go to the cube's BeHit, while solid contacts schedule the touched
 * object's removal; both filter by the block cube layer and share one sound limiter. Winning
 * freezes the body at once, failing does so through a delayed call.
 */
#include "GameScene/Battle/Core/BallEntity.h"

#include "GameScene/Battle/Core/BattleServices.h"
#include "GameScene/Battle/Core/CubeEntity.h"
#include "GameScene/Battle/Core/HoppingBattleController.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Contact.h"
#include "engine/physics/RigidBody.h"

HOP_REGISTER(BallEntity)

void BallEntity::Reflect(engine::FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("hitCubeFactor", hitCubeFactor);
    v.Field("isPlayer", isPlayer);
    v.Field("checkPosInterval", checkPosInterval);
}

// Looked up on first use and kept in a ref; if the ref is empty the lookup runs again, so callers
// must still check for null.
engine::RigidBody* BallEntity::Rigidbody() {
    if (!m_Rigidbody)
        m_Rigidbody = Owner()->Get<engine::RigidBody>();
    return m_Rigidbody.Get();
}

engine::BoxCollider* BallEntity::BoxCollider() {
    if (!m_BoxCollider)
        m_BoxCollider = Owner()->Get<engine::BoxCollider>();
    return m_BoxCollider.Get();
}

void BallEntity::OnWin() {
    m_State = State_Win;
    OnEnd();
}

void BallEntity::OnFail() {
    m_State = State_Fail;
    // OnEnd is reached by its name here, so renaming the method means changing this string too.
    InvokeMethod("OnEnd", 1.f);
}

void BallEntity::OnEnd() {
    if (engine::RigidBody* r = Rigidbody())
        r->SetKinematic(true);
}

void BallEntity::OnFrame() {
    // An interval below 1 would divide by zero; it samples every frame instead.
    int interval = checkPosInterval < 1 ? 1 : checkPosInterval;
    if (engine::Time::FrameCount() % interval == 0) {
        engine::Vec3 p = GetTransform().Position();
        // The displacement over a whole sampling interval, not a speed: with checkPosInterval 3 it
        // covers three frames of movement.
        m_Vec = p - m_OldBallPos;
        m_OldBallPos = p;
    }
}

void BallEntity::OnTriggerEntered(engine::Collider& other) {
    engine::SceneObject* o = other.Owner();
    if (!o || o->Layer() != HoppingBattleController::layerBlockCube())
        return;
    CubeEntity* cube = o->Get<CubeEntity>();
    if (!cube)
        return;
    cube->BeHit(this);
    PlayBlockSound();
}

void BallEntity::OnCollisionEntered(const engine::Contact& contact) {
    engine::Collider* col = contact.collider;
    engine::SceneObject* o = col ? col->Owner() : nullptr;
    if (!o || o->Layer() != HoppingBattleController::layerBlockCube())
        return;
    engine::RigidBody* body = o->Get<engine::RigidBody>();
    if (!body)
        return;
    GetScene().DestroyAfter(body->Owner(), 3.f);
    PlayBlockSound();
}

void BallEntity::PlayBlockSound() {
    float now = static_cast<float>(engine::Time::Now());
    // Touches at 10.0, 10.3 and 10.6 s give sounds at 10.0 and 10.6: the skipped one does not move
    // the stored time.
    if (now - m_LastPlayBlockSoundTime > 0.55f) {
        m_LastPlayBlockSoundTime = now;
        BattleServices::PlayBattleSound("sound_blocks", GetTransform().Position());
    }
}
