#pragma once
// Run-time type information of component classes: the simple class name, the base class, a factory and the
// hooks a class overrides; and the type registry, which knows classes and their operations by name
// (templates, template bindings, timed calls by name).
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace engine {

class Component;

enum HookBits : unsigned {
    kHookFrame = 1u << 0,
    kHookAfterFrame = 1u << 1,
    kHookPhysicsStep = 1u << 2,
    kHookTrigger = 1u << 3,   // overrides a trigger notification
    kHookCollision = 1u << 4, // overrides a collision notification
};

// A serial number for each type record made, so that tables keyed by class can be plain arrays.
int NextTypeIndex();

struct TypeInfo {
    const char* name = "";
    const TypeInfo* base = nullptr;
    Component* (*create)() = nullptr; // null for abstract classes
    unsigned hooks = 0;
    int index = NextTypeIndex();

    bool IsA(const TypeInfo& other) const {
        for (const TypeInfo* t = this; t; t = t->base)
            if (t == &other)
                return true;
        return false;
    }
    // Finds an operation by name on this class or its bases (most derived first), in the current registry.
    const std::function<void(Component*)>* FindMethod(std::string_view method) const;
};

using Operation = std::function<void(Component*)>;
// An operation that takes one value: a toggle's or a slider's new value.
using ValueOperation = std::function<void(Component*, double)>;

namespace detail {
template <class C, class B, class A> void CallWithValue(C* c, void (B::*m)(A), double v) {
    using D = std::decay_t<A>;
    if constexpr (std::is_same_v<D, bool>)
        (c->*m)(v != 0);
    else
        (c->*m)(static_cast<D>(v));
}
} // namespace detail

// The component classes a program knows by name, with their operations. Nothing registers itself: each
// module's registration function adds its classes when the program is assembled, and the assembled registry
// is installed as the current one, which templates, bindings and calls by name consult.
class TypeRegistry {
  public:
    // Adds a class; its record is made by HOP_REGISTER in its source file.
    template <class T> void Add() { Add(T::StaticType()); }
    void Add(const TypeInfo& info);
    // Makes an operation of T callable by name; dispatch is virtual.
    template <class T, class B> void AddMethod(const char* name, void (B::*fn)()) {
        static_assert(std::is_base_of_v<B, T>, "the operation must be one of the class's own or its bases'");
        m_Methods[{&T::StaticType(), name}] = [fn](Component* c) { (static_cast<T*>(c)->*fn)(); };
    }
    // Makes an operation of T taking one value (bool or a number) callable by name from value bindings.
    template <class T, class B, class A> void AddValueMethod(const char* name, void (B::*fn)(A)) {
        static_assert(std::is_base_of_v<B, T>, "the operation must be one of the class's own or its bases'");
        m_ValueMethods[{&T::StaticType(), name}] = [fn](Component* c, double v) {
            detail::CallWithValue(static_cast<T*>(c), fn, v);
        };
    }

    const TypeInfo* FindType(std::string_view name) const;
    // Operations by name on this class or its bases (most derived first).
    const Operation* FindOperation(const TypeInfo& type, std::string_view name) const;
    const ValueOperation* FindValueOperation(const TypeInfo& type, std::string_view name) const;

    // The registry of the assembled program, or null before assembly.
    static TypeRegistry* Current();
    static void SetCurrent(TypeRegistry* registry);
    // Lookups in the current registry; with none assembled, one error line and null.
    static const TypeInfo* Find(std::string_view name);
    static Component* Create(std::string_view name);

  private:
    using Key = std::pair<const TypeInfo*, std::string>;
    std::map<std::string, const TypeInfo*, std::less<>> m_Types;
    std::map<Key, Operation> m_Methods;
    std::map<Key, ValueOperation> m_ValueMethods;
};

} // namespace engine
