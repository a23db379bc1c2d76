/*
 * Carries out a node's own state changes and the attaching of components, and hands activation
 * over to the scene. AddByType, like the Add template, ends in Attach, which sets the owner before
 * any hook can run.
 */
#include "engine/core/SceneObject.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {

SceneObject::SceneObject(Scene& scene, std::string name)
    : m_Scene(scene), m_Name(std::move(name)), m_Transform(*this) {}

SceneObject::~SceneObject() = default;

void SceneObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        LogError("SceneObject: layer " + std::to_string(layer) + " is outside 0..31 on \"" + m_Name + "\"");
        return;
    }
    m_Layer = layer;
}

void SceneObject::SetActive(bool active) {
    if (active == m_ActiveSelf)
        return;
    // RefreshActivation gets only the object, so the new flag must be stored first.
    m_ActiveSelf = active;
    m_Scene.RefreshActivation(*this);
}

SceneObject* SceneObject::Parent() const {
    Transform* p = m_Transform.Parent();
    return p ? &p->Owner() : nullptr;
}

Component* SceneObject::AddByType(const TypeInfo& type) {
    if (!type.create) {
        LogError(std::string("SceneObject: cannot add abstract component class ") + type.name);
        return nullptr;
    }
    return Attach(std::unique_ptr<Component>(type.create()));
}

Component* SceneObject::GetByType(const TypeInfo& type) const {
    for (auto& c : m_Components)
        if (!c->m_Destroying && c->Type().IsA(type))
            return c.get();
    return nullptr;
}

Component* SceneObject::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->m_Object = this;
    m_Components.push_back(std::move(c));
    m_Hooks |= raw->Type().hooks;
    m_Scene.CountComponent(*raw, 1);
    // Last, because hooks may run inside this call and need the owner, list entry and count in
    // place; otherwise the component just stays attached.
    if (m_ActiveInHierarchy && m_Scene.IsLive() && !m_Destroying)
        m_Scene.ActivateComponent(*raw);
    return raw;
}

} // namespace engine
