#pragma once
// A small pool of scene objects cloned from a template: handed out active, recycled inactive.
#include <set>
#include <vector>

#include "engine/core/Scene.h"

class Pool : public engine::Component {
    HOP_COMPONENT(Pool, engine::Component)
  public:
    void SetTemplate(engine::SceneObject* t) { m_Template = t; }
    engine::SceneObject* Template() const { return m_Template.Get(); }
    engine::SceneObject* Gen();
    void Recycle(engine::SceneObject* go);
    void Clear();
    size_t ActiveCount() const { return activeSet.size(); }
    size_t InactiveCount() const { return inactiveStack.size(); }

  private:
    engine::Ref<engine::SceneObject> m_Template;
    std::set<engine::SceneObject*> activeSet;
    std::vector<engine::Ref<engine::SceneObject>> inactiveStack;
};
