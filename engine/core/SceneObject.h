#pragma once
// A node of the scene graph: name, tag, layer, own active flag, a transform and the components attached to
// it. The scene owns scene objects; an object owns its transform and components.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace engine {

class SceneObject final : public EngineObject {
  public:
    SceneObject(Scene& scene, std::string name);
    ~SceneObject() override;

    const std::string& Name() const { return m_Name; }
    void SetName(std::string name) { m_Name = std::move(name); }
    const std::string& Tag() const { return m_Tag; }
    void SetTag(std::string tag) { m_Tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return m_Tag == tag; }
    int Layer() const { return m_Layer; }
    void SetLayer(int layer);

    bool ActiveSelf() const { return m_ActiveSelf; }
    bool ActiveInHierarchy() const { return m_ActiveInHierarchy; }
    // Deactivating runs the disable hooks of the subtree and ends its routines; activating runs the creation
    // hooks that are still due, then the enable hooks; first frames follow in the frame loop.
    void SetActive(bool active);

    Transform& GetTransform() { return m_Transform; }
    const Transform& GetTransform() const { return m_Transform; }
    Scene& GetScene() const { return m_Scene; }
    SceneObject* Parent() const;

    // Adds a component; its creation and enable hooks run inside this call when the object is active.
    template <class T> T* Add() {
        static_assert(std::is_base_of_v<Component, T>);
        return static_cast<T*>(Attach(std::unique_ptr<Component>(new T())));
    }
    Component* AddByType(const TypeInfo& type);

    // Lookups by class or subclass (Get*) or by exact class (GetExact). Descendant searches visit the object
    // itself first, then depth-first in child order.
    template <class T> T* Get() const;
    template <class T> T* GetExact() const;
    template <class T> std::vector<T*> GetAll() const;
    template <class T> T* GetInAncestors() const;
    template <class T> T* GetInDescendants(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetAllInDescendants(bool includeInactive = false) const;
    Component* GetByType(const TypeInfo& type) const;

    const std::vector<std::unique_ptr<Component>>& Components() const { return m_Components; }
    // The hooks (kHook*) of every component ever attached here: a component that may hear a kind of
    // notification has its bit set, so an object without it needs no look at its components.
    unsigned ComponentHooks() const { return m_Hooks; }
    // Visits this object and its descendants depth-first (pre-order) in child order.
    template <class F> void ForEachInTree(F&& f, bool includeInactive = true);

    bool IsDestroying() const { return m_Destroying; }

  private:
    friend class Scene;
    friend class Component;
    Component* Attach(std::unique_ptr<Component> c);

    Scene& m_Scene;
    std::string m_Name;
    std::string m_Tag = "Untagged";
    int m_Layer = 0;
    bool m_ActiveSelf = true;
    bool m_ActiveInHierarchy = false;
    bool m_Destroying = false;
    bool m_Detached = false; // being built by a clone, not yet in the tree
    size_t m_SceneIndex = 0;
    Transform m_Transform;
    std::vector<std::unique_ptr<Component>> m_Components;
    unsigned m_Hooks = 0;
};

template <class T> T* SceneObject::Get() const {
    for (auto& c : m_Components)
        if (!c->m_Destroying)
            if (T* t = ComponentAs<T>(c.get()))
                return t;
    return nullptr;
}

template <class T> T* SceneObject::GetExact() const {
    for (auto& c : m_Components)
        if (!c->m_Destroying && &c->Type() == &T::StaticType())
            return static_cast<T*>(c.get());
    return nullptr;
}

template <class T> std::vector<T*> SceneObject::GetAll() const {
    std::vector<T*> out;
    for (auto& c : m_Components)
        if (!c->m_Destroying)
            if (T* t = ComponentAs<T>(c.get()))
                out.push_back(t);
    return out;
}

template <class T> T* SceneObject::GetInAncestors() const {
    for (const Transform* t = &m_Transform; t; t = t->Parent())
        if (T* c = t->Owner().Get<T>())
            return c;
    return nullptr;
}

template <class F> void SceneObject::ForEachInTree(F&& f, bool includeInactive) {
    if (!includeInactive && !m_ActiveInHierarchy)
        return;
    f(*this);
    for (size_t i = 0; i < m_Transform.Children().size(); ++i)
        m_Transform.Children()[i]->Owner().ForEachInTree(f, includeInactive);
}

template <class T> T* SceneObject::GetInDescendants(bool includeInactive) const {
    if (!includeInactive && !m_ActiveInHierarchy)
        return nullptr;
    if (T* c = Get<T>())
        return c;
    for (Transform* ch : m_Transform.Children())
        if (T* c = ch->Owner().GetInDescendants<T>(includeInactive))
            return c;
    return nullptr;
}

template <class T> std::vector<T*> SceneObject::GetAllInDescendants(bool includeInactive) const {
    std::vector<T*> out;
    const_cast<SceneObject*>(this)->ForEachInTree(
        [&](SceneObject& o) {
            for (auto& c : o.m_Components)
                if (!c->m_Destroying)
                    if (T* t = ComponentAs<T>(c.get()))
                        out.push_back(t);
        },
        includeInactive);
    return out;
}

template <class T> T* Component::Get() const {
    return m_Object->Get<T>();
}
template <class T> T* Component::GetInAncestors() const {
    return m_Object->GetInAncestors<T>();
}
template <class T> T* Component::GetInDescendants(bool includeInactive) const {
    return m_Object->GetInDescendants<T>(includeInactive);
}

} // namespace engine
