/*
 * Lends out clones of a template and takes them back on a stack, so the object recycled last is
 * reused first; dead references are dropped as Gen pops them or Recycle sweeps activeSet.
 */
#include "GameCommon/Common/Audio/Pool.h"

HOP_REGISTER(Pool)

engine::SceneObject* Pool::Gen() {
    engine::SceneObject* go = nullptr;
    while (!go && !inactiveStack.empty()) {
        go = inactiveStack.back().Get();
        inactiveStack.pop_back();
    }
    if (!go) {
        engine::SceneObject* t = m_Template.Get();
        if (!t)
            return nullptr;
        go = GetScene().Clone(*t, Owner());
        go->GetTransform().SetLocalPosition({0, 0, 0});
    }
    go->SetActive(true);
    activeSet.emplace_back(go);
    return go;
}

void Pool::Recycle(engine::SceneObject* go) {
    if (!engine::Exists(go))
        return;
    std::erase_if(activeSet, [go](const engine::Ref<engine::SceneObject>& r) { return r.Get() == go || !r; });
    inactiveStack.emplace_back(go);
    go->SetActive(false);
}

// Destroys the objects still handed out; recycled ones stay on the inactive stack for reuse.
void Pool::Clear() {
    for (const engine::Ref<engine::SceneObject>& r : activeSet)
        if (engine::SceneObject* go = r.Get())
            GetScene().Destroy(go);
    activeSet.clear();
}
