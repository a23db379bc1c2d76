#pragma once
// Run-time type information of component classes: the simple class name, the base class, a factory, the
// hooks a class overrides, and operations callable by name (template bindings, timed calls by name).
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace engine {

class Component;

enum HookBits : unsigned {
    kHookFrame = 1u << 0,
    kHookAfterFrame = 1u << 1,
    kHookPhysicsStep = 1u << 2,
    kHookTrigger = 1u << 3,   // overrides a trigger notification
    kHookCollision = 1u << 4, // overrides a collision notification
};

struct TypeInfo {
    const char* name = "";
    const TypeInfo* base = nullptr;
    Component* (*create)() = nullptr; // null for abstract classes
    unsigned hooks = 0;
    std::map<std::string, std::function<void(Component*)>, std::less<>> methods;

    bool IsA(const TypeInfo& other) const {
        for (const TypeInfo* t = this; t; t = t->base)
            if (t == &other)
                return true;
        return false;
    }
    // Finds an operation by name on this class or its bases (most derived first).
    const std::function<void(Component*)>* FindMethod(std::string_view method) const;
};

class TypeRegistry {
  public:
    static void Register(TypeInfo& info);
    static const TypeInfo* Find(std::string_view name);
    static Component* Create(std::string_view name);
};

} // namespace engine
