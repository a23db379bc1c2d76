/*
 * Caches a capsule collider from the object's subtree. The accessor repeats the search while none
 * is held and may return null, since only InitCol creates one.
 */
#include "GameCommon/SceneCommon/Battle/BattleCore/CapsuleColliderEntity.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/CapsuleCollider.h"

HOP_REGISTER(CapsuleColliderEntity)

void CapsuleColliderEntity::Reflect(engine::FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("m_CapsuleCollider", m_CapsuleCollider);
}

void CapsuleColliderEntity::OnCreate() {
    if (!m_CapsuleCollider)
        m_CapsuleCollider = Owner()->GetInDescendants<engine::CapsuleCollider>(true);
}

engine::CapsuleCollider* CapsuleColliderEntity::capsuleCollider() {
    if (!m_CapsuleCollider)
        m_CapsuleCollider = Owner()->GetInDescendants<engine::CapsuleCollider>(true);
    return m_CapsuleCollider.Get();
}

void CapsuleColliderEntity::InitCol(float radius, float height) {
    engine::CapsuleCollider* cap = Owner()->Add<engine::CapsuleCollider>();
    m_CapsuleCollider = cap;
    cap->SetRadius(radius);
    cap->SetHeight(height);
    // The centre is raised by half the height read back from the capsule: a height of 2 gives y =
    // 1, which puts its bottom at y = 0.
    cap->SetCenter(engine::Vec3(0, cap->Height() * 0.5f, 0));
    cap->SetTrigger(isTrigger());
}
