#pragma once
// A small pool of scene objects cloned from a template: handed out active, recycled inactive.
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
    // Objects handed out and still alive.
    size_t ActiveCount() const {
        size_t n = 0;
        for (const auto& r : activeSet)
            n += r ? 1 : 0;
        return n;
    }
    size_t InactiveCount() const { return inactiveStack.size(); }

  private:
    engine::Ref<engine::SceneObject> m_Template;
    // Weak: an object handed out may be destroyed elsewhere before it comes back.
    std::vector<engine::Ref<engine::SceneObject>> activeSet;
    std::vector<engine::Ref<engine::SceneObject>> inactiveStack;
};
