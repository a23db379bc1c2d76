/*
 * On its first frame the component swaps placeholder cubes below it for clones of cubePre. It
 * gathers the matching colliders, then gives each clone its placeholder's position and rotation,
 * hands it to the tracker in _collisionde and hides the placeholder.
 */
#include "GameScene/Battle/Core/RocketControl.h"

#include "GameScene/Battle/Core/CollisiondetectionControl.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"

HOP_REGISTER(RocketControl)

void RocketControl::Reflect(engine::FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("cubePre", cubePre);
    v.Field("cubes", cubes);
    v.Field("_collisionde", _collisionde);
}

void RocketControl::OnFirstFrame() {
    // The list is complete before any clone is parented here, so a clone cannot be taken for a
    // placeholder.
    std::vector<engine::SceneObject*> found;
    for (auto* box : Owner()->GetAllInDescendants<engine::BoxCollider>(false))
        if (box->Owner()->Layer() == 8)
            found.push_back(box->Owner());
    for (engine::SceneObject* o : found) {
        engine::SceneObject* clone =
            cubePre.InstantiateAt(o->GetTransform().Position(), o->GetTransform().Rotation());
        if (!clone)
            continue;
        if (CollisiondetectionControl* cd = _collisionde.Get())
            cd->cubes.emplace_back(clone);
        // The scale is set while the clone has no parent yet, so 0.085 is not taken relative to
        // this object's scale.
        clone->GetTransform().SetLocalScale(engine::Vec3(0.085f, 0.085f, 0.085f));
        clone->GetTransform().SetParent(&GetTransform(), true);
        o->SetActive(false);
    }
}
