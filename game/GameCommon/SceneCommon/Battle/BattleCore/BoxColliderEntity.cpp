/*
 * Resolves the entity's box collider and caches it. OnCreate looks only on the object itself,
 * while boxCollider() searches the descendants too and, finding none, adds a trigger box.
 */
#include "GameCommon/SceneCommon/Battle/BattleCore/BoxColliderEntity.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"

HOP_REGISTER(BoxColliderEntity)

void BoxColliderEntity::Reflect(engine::FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("m_BoxCollider", m_BoxCollider);
}

void BoxColliderEntity::OnCreate() {
    if (!m_BoxCollider)
        m_BoxCollider = Owner()->Get<engine::BoxCollider>();
}

engine::BoxCollider* BoxColliderEntity::boxCollider() {
    // An object being torn down gets null, so no collider is added to it.
    if (!Alive() || !Owner() || Owner()->IsDestroying())
        return nullptr;
    if (!m_BoxCollider)
        m_BoxCollider = Owner()->GetInDescendants<engine::BoxCollider>(true);
    if (!m_BoxCollider) {
        engine::BoxCollider* box = Owner()->Add<engine::BoxCollider>();
        box->SetTrigger(true);
        m_BoxCollider = box;
    }
    return m_BoxCollider.Get();
}

void BoxColliderEntity::InitCol(engine::Vec3 size, engine::Vec3 center) {
    engine::BoxCollider* box = Owner()->Add<engine::BoxCollider>();
    m_BoxCollider = box;
    box->SetSize(size);
    box->SetCenter(center);
    // Here the trigger flag follows isTrigger(), not the fixed true of boxCollider().
    box->SetTrigger(isTrigger());
}
