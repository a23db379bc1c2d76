/*
 * Keeps one table of component classes by name, filled by Register and read by Find, on which
 * Create builds. The table stores pointers, so a registered TypeInfo must stay alive.
 */
#include "engine/reflect/TypeInfo.h"

#include "engine/core/Log.h"

namespace engine {

namespace {
// Built on first use, so classes can register during static initialisation in any order.
std::map<std::string, TypeInfo*, std::less<>>& Types() {
    static std::map<std::string, TypeInfo*, std::less<>> m;
    return m;
}
} // namespace

const std::function<void(Component*)>* TypeInfo::FindMethod(std::string_view method) const {
    for (const TypeInfo* t = this; t; t = t->base) {
        auto it = t->methods.find(method);
        if (it != t->methods.end())
            return &it->second;
    }
    return nullptr;
}

void TypeRegistry::Register(TypeInfo& info) {
    // emplace keeps the first entry, so a second class of the same name is logged and left out.
    auto [it, inserted] = Types().emplace(info.name, &info);
    if (!inserted && it->second != &info)
        LogError(std::string("component class registered twice: ") + info.name);
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
    auto it = Types().find(name);
    return it == Types().end() ? nullptr : it->second;
}

Component* TypeRegistry::Create(std::string_view name) {
    const TypeInfo* t = Find(name);
    return t && t->create ? t->create() : nullptr;
}

} // namespace engine
