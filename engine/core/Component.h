#pragma once
// Base of every behaviour attached to a scene object. The engine calls one virtual per lifecycle moment,
// once per moment; a subclass hook replaces the base's unless it calls it. Component classes declare
// themselves with HOP_COMPONENT in the class and HOP_REGISTER in their source file, are added to the type
// registry by their module's registration function, and list their stored fields once in Reflect.
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/reflect/Field.h"
#include "engine/reflect/TypeInfo.h"

namespace engine {

class SceneObject;
class Transform;
class Scene;
class Collider;
struct Contact;

class Component : public EngineObject {
  public:
    using Super = void;
    static TypeInfo& StaticType();
    virtual const TypeInfo& Type() const { return StaticType(); }
    ~Component() override;

    // Lifecycle moments, in the order a component meets them.
    virtual void OnCreate() {}
    virtual void OnEnabled() {}
    virtual void OnFirstFrame() {}
    virtual void OnPhysicsStep() {}
    virtual void OnFrame() {}
    virtual void OnAfterFrame() {}
    virtual void OnDisabled() {}
    virtual void OnDestroyed() {}
    virtual void OnAppPaused([[maybe_unused]] bool paused) {}
    // Contact notifications with the other party's collider.
    virtual void OnTriggerEntered([[maybe_unused]] Collider& other) {}
    virtual void OnTriggerLeft([[maybe_unused]] Collider& other) {}
    virtual void OnCollisionEntered([[maybe_unused]] const Contact& contact) {}
    virtual void OnCollisionTouching([[maybe_unused]] const Contact& contact) {}
    virtual void OnCollisionLeft([[maybe_unused]] const Contact& contact) {}

    // Lists the stored fields by their stored names. Subclasses call Super::Reflect first.
    virtual void Reflect(FieldVisitor& v);

    SceneObject* Owner() const { return m_Object; }
    Transform& GetTransform() const;
    Scene& GetScene() const;
    const std::string& Name() const;
    bool Enabled() const { return m_Enabled; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;
    bool HasStarted() const { return m_Started; }

    template <class T> T* Get() const;
    template <class T> T* GetInAncestors() const;
    template <class T> T* GetInDescendants(bool includeInactive = false) const;

    // Routines: the first step runs inside this call. On an inactive object nothing starts and an error is
    // logged. Stopping is per component.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();

    // A component with nothing to do every frame leaves the every-frame hook list until the event that gives
    // it work wakes it. Woken, it comes back at its own place in the list (its turn among the others is that
    // of a component that never left), from the next run of the list.
    void SleepFrameHook();
    void WakeFrameHook();

    // Calls fn after `seconds` of game time (a later frame), unless this component is destroyed first.
    void Invoke(float seconds, std::function<void()> fn);
    // Calls the operation registered under `method` (most derived class first) after `seconds` of game time.
    void InvokeMethod(std::string_view method, float seconds);
    void CancelInvokes();
    // Runs the operation registered under `method` now; false when this class has no such operation.
    bool CallMethod(std::string_view method);

  private:
    friend class Scene;
    friend class SceneObject;
    SceneObject* m_Object = nullptr;
    bool m_Enabled = true;
    bool m_Created = false;
    bool m_Live =
        false; // enabled and on an object active in the hierarchy: OnEnabled ran, OnDisabled not yet
    bool m_Started = false;
    bool m_Destroying = false;
    bool m_FrameAsleep = false;
    int m_ListIndex[3] = {-1, -1, -1};
    // The component's place in the every-frame list: the order in which it was added there.
    unsigned long long m_FrameOrder = 0;
    int m_RoutineCount = 0;
};

template <class T> using TypeGetter = const TypeInfo& (T::*)() const;

// Whether T declares its own type record (every class that uses HOP_COMPONENT does), so that a component's
// chain of type records tells whether it is a T.
template <class T> inline constexpr bool kDeclaresType = requires {
    &T::StaticType;
}
&&std::is_same_v<decltype(&T::Type), TypeGetter<T>>;

// The component as a T, or null: a walk up its type records where T has its own (cheaper than a
// dynamic_cast, which the lookups of components by type do for every component they pass).
template <class T> T* ComponentAs(Component* c) {
    if constexpr (kDeclaresType<T>) {
        const TypeInfo* want = &T::StaticType();
        for (const TypeInfo* t = &c->Type(); t; t = t->base)
            if (t == want)
                return static_cast<T*>(c);
        return nullptr;
    } else {
        return dynamic_cast<T*>(c);
    }
}

template <class T> TypeInfo MakeTypeInfo(const char* name) {
    static_assert(std::is_same_v<typename T::Super, void> || std::is_base_of_v<typename T::Super, T>,
                  "a component's declared base must be one of its bases");
    TypeInfo t;
    t.name = name;
    if constexpr (!std::is_same_v<typename T::Super, void>)
        t.base = &T::Super::StaticType();
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
        t.create = []() -> Component* { return new T(); };
    unsigned hooks = 0;
    if constexpr (!std::is_same_v<decltype(&T::OnFrame), void (Component::*)()>)
        hooks |= kHookFrame;
    if constexpr (!std::is_same_v<decltype(&T::OnAfterFrame), void (Component::*)()>)
        hooks |= kHookAfterFrame;
    if constexpr (!std::is_same_v<decltype(&T::OnPhysicsStep), void (Component::*)()>)
        hooks |= kHookPhysicsStep;
    using OnCollider = void (Component::*)(Collider&);
    using OnContact = void (Component::*)(const Contact&);
    if constexpr (!std::is_same_v<decltype(&T::OnTriggerEntered), OnCollider> ||
                  !std::is_same_v<decltype(&T::OnTriggerLeft), OnCollider>)
        hooks |= kHookTrigger;
    if constexpr (!std::is_same_v<decltype(&T::OnCollisionEntered), OnContact> ||
                  !std::is_same_v<decltype(&T::OnCollisionTouching), OnContact> ||
                  !std::is_same_v<decltype(&T::OnCollisionLeft), OnContact>)
        hooks |= kHookCollision;
    t.hooks = hooks;
    return t;
}

} // namespace engine

#define HOP_COMPONENT(Class, BaseClass)                                                                      \
  public:                                                                                                    \
    using Super = BaseClass;                                                                                 \
    static ::engine::TypeInfo& StaticType();                                                                 \
    const ::engine::TypeInfo& Type() const override {                                                        \
        return StaticType();                                                                                 \
    }                                                                                                        \
    template <class HopT> friend ::engine::TypeInfo engine::MakeTypeInfo(const char*);                       \
                                                                                                             \
  private:

// Makes the class's type record (name, base, factory, hooks). It registers nothing: the class is added to
// the type registry by its module's registration function (see engine/platform/Assembly.h), and its
// operations callable by name are listed there too.
#define HOP_REGISTER(Class)                                                                                  \
    ::engine::TypeInfo& Class::StaticType() {                                                                \
        static ::engine::TypeInfo t = ::engine::MakeTypeInfo<Class>(#Class);                                 \
        return t;                                                                                            \
    }
