/*
 * Connects a component to its object and scene, and turns a change of its enabled flag into
 * activation or deactivation. Routines, timed calls and frame-hook sleep are handed to the scene
 * with the component as their owner, so these calls need a component already attached to an
 * object.
 */
#include "engine/core/Component.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {

TypeInfo& Component::StaticType() {
    // Built on the first call, so a subclass record can take this one as its base whatever order
    // the source files initialise in.
    static TypeInfo t = [] {
        TypeInfo i;
        i.name = "Component";
        // Subclasses that do not declare themselves get every hook called.
        i.hooks = kHookFrame | kHookAfterFrame | kHookPhysicsStep;
        return i;
    }();
    return t;
}

Component::~Component() = default;

void Component::Reflect(FieldVisitor& v) {
    v.Field("enabled", m_Enabled);
}

Transform& Component::GetTransform() const {
    return m_Object->GetTransform();
}
Scene& Component::GetScene() const {
    return m_Object->GetScene();
}
const std::string& Component::Name() const {
    return m_Object->Name();
}

bool Component::IsActiveAndEnabled() const {
    return m_Enabled && m_Object && m_Object->ActiveInHierarchy() && Alive();
}

void Component::SetEnabled(bool enabled) {
    if (enabled == m_Enabled)
        return;
    m_Enabled = enabled;
    // The flag is stored by now, so a component not yet created, being destroyed or on an inactive
    // object keeps the new value without any activation here.
    if (!m_Object || m_Destroying || !m_Created || !m_Object->ActiveInHierarchy())
        return;
    Scene& s = m_Object->GetScene();
    if (!s.IsLive())
        return;
    if (enabled)
        s.GoLive(*this);
    else
        s.DeactivateComponent(*this);
}

RoutineId Component::StartRoutine(Routine routine) {
    return GetScene().StartRoutine(*this, std::move(routine));
}
void Component::StopRoutine(RoutineId id) {
    GetScene().StopRoutine(*this, id);
}
void Component::StopAllRoutines() {
    GetScene().StopRoutinesOf(*this);
}

void Component::SleepFrameHook() {
    GetScene().SleepFrameHook(*this);
}
void Component::WakeFrameHook() {
    GetScene().WakeFrameHook(*this);
}

void Component::Invoke(float seconds, std::function<void()> fn) {
    GetScene().AddTimedCall(*this, seconds, std::move(fn));
}

void Component::InvokeMethod(std::string_view method, float seconds) {
    std::string name(method);
    // The delayed call owns a copy of the name and holds a Ref, since the caller's string and the
    // component may both be gone when it runs; a null Ref makes it do nothing.
    Ref<Component> self(this);
    GetScene().AddTimedCall(*this, seconds, [self, name] {
        if (Component* c = self.Get())
            if (!c->CallMethod(name))
                LogError("timed call: " + std::string(c->Type().name) + " has no operation \"" + name + "\"");
    });
}

void Component::CancelInvokes() {
    GetScene().CancelTimedCalls(*this);
}

bool Component::CallMethod(std::string_view method) {
    const auto* fn = Type().FindMethod(method);
    if (!fn)
        return false;
    (*fn)(this);
    return true;
}

} // namespace engine
