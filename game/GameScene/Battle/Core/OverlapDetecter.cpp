/*
 * Trigger callbacks add a collider on entry and remove it on leaving, so the list follows the
 * overlaps without a query of its own.
 */
#include "GameScene/Battle/Core/OverlapDetecter.h"

#include <algorithm>

#include "engine/core/Layers.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"

HOP_REGISTER(OverlapDetecter)

void OverlapDetecter::Reflect(engine::FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("checkLayer", checkLayer);
}

void OverlapDetecter::OnCreate() {
    m_OverlapColliders.clear();
    // An object without a rigid body gets a kinematic one, which physics does not move; an
    // existing body keeps its settings.
    if (!Owner()->Get<engine::RigidBody>())
        Owner()->Add<engine::RigidBody>()->SetKinematic(true);
}

void OverlapDetecter::OnTriggerEntered(engine::Collider& other) {
    if (!engine::Layers::InMask(other.Owner()->Layer(), checkLayer))
        return;
    for (auto& c : m_OverlapColliders)
        if (c.Get() == &other)
            return;
    m_OverlapColliders.emplace_back(&other);
}

// The layer is not tested here, so a collider whose layer changed while it was inside is still
// removed.
void OverlapDetecter::OnTriggerLeft(engine::Collider& other) {
    auto it = std::find_if(m_OverlapColliders.begin(), m_OverlapColliders.end(),
                           [&](const engine::Ref<engine::Collider>& c) { return c.Get() == &other; });
    if (it != m_OverlapColliders.end())
        m_OverlapColliders.erase(it);
}
