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
    activeSet.insert(go);
    return go;
}

void Pool::Recycle(engine::SceneObject* go) {
    if (!engine::Exists(go))
        return;
    activeSet.erase(go);
    inactiveStack.emplace_back(go);
    go->SetActive(false);
}

void Pool::Clear() {
    for (engine::SceneObject* go : activeSet)
        if (engine::Exists(go))
            GetScene().Destroy(go);
    activeSet.clear();
}
