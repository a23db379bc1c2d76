/*
 * Collects the mesh colliders and rigid bodies below its object on the first frame and switches
 * the colliders off, bar the last, until SetMeshCollider(true) is called.
 */
#include "GameScene/Battle/Core/DebrisControl.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/RigidBody.h"

HOP_REGISTER(DebrisControl)

void DebrisControl::Reflect(engine::FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("colliders", colliders);
}

void DebrisControl::SetMeshCollider(bool t) {
    // Adding to i avoids size() - 1, which would wrap around on an empty list.
    for (size_t i = 0; i + 1 < colliders.size(); ++i)
        if (engine::MeshCollider* c = colliders[i].Get())
            c->SetEnabled(t);
}

void DebrisControl::OnFirstFrame() {
    colliders.clear();
    for (auto* c : Owner()->GetAllInDescendants<engine::MeshCollider>(true))
        colliders.emplace_back(c);
    SetMeshCollider(false);
    rigidbodys.clear();
    for (auto* r : Owner()->GetAllInDescendants<engine::RigidBody>(true))
        rigidbodys.emplace_back(r);
}
