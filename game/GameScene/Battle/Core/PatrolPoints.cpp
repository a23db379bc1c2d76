/*
 * Reads the child transforms afresh on each call, as positions or as the transforms themselves,
 * and can rebuild the children as plain objects. That rebuild destroys the old children, so
 * transforms obtained earlier must not be used after it.
 */
#include "GameScene/Battle/Core/PatrolPoints.h"

#include "engine/core/Transform.h"

#include "GameCommon/Common/Utility/GameDebug.h"
#include "engine/core/Scene.h"

HOP_REGISTER(PatrolPoints)

std::vector<engine::Vec3> PatrolPoints::patrolPoints() const {
    std::vector<engine::Vec3> out;
    for (engine::Transform* c : GetTransform().Children())
        out.push_back(c->Position());
    return out;
}

std::vector<engine::Vec3> PatrolPoints::points() const {
    std::vector<engine::Vec3> out;
    for (engine::Transform* c : GetTransform().Children())
        if (c->Owner().ActiveInHierarchy())
            out.push_back(c->Position());
    return out;
}

std::vector<engine::Transform*> PatrolPoints::patrolPointsTrans() const {
    return GetTransform().Children();
}

void PatrolPoints::ClearChildsComponents() {
    engine::Scene& scene = GetScene();
    std::vector<engine::Ref<engine::SceneObject>> made;
    int n = 0;
    // Child 0 is taken until none is left, which relies on DestroyNow() detaching it at once; a
    // deferred destruction would keep this loop running.
    while (GetTransform().ChildCount() > 0) {
        engine::Transform* child = GetTransform().Child(0);
        engine::SceneObject* p = scene.CreateObject("P" + std::to_string(++n));
        p->GetTransform().SetLocalScale(child->LocalScale());
        p->GetTransform().SetPositionAndRotation(child->Position(), child->Rotation());
        made.emplace_back(p);
        scene.DestroyNow(&child->Owner());
    }
    // The new points are attached only after the loop above has ended, because it would otherwise
    // take them for old children. Attaching them in creation order keeps the order of the path.
    for (auto& ref : made) {
        engine::SceneObject* p = ref.Get();
        if (!p) {
            GameDebug::LogError("newGo == null");
            continue;
        }
        p->GetTransform().SetParent(&GetTransform(), true);
        p->GetTransform().SetAsLastSibling();
    }
}
