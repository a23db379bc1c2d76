/*
 * Looks up component classes and their operations by name, climbing from a class to its bases when
 * the class itself has no entry. Instance methods search the registry they are called on, while
 * the static lookups and TypeInfo::FindMethod go through one pointer shared by the whole program,
 * which SetCurrent installs. Nothing here owns that registry, so it must live as long as it is
 * current.
 */
#include "engine/reflect/TypeInfo.h"

#include <atomic>

#include "engine/core/Log.h"

namespace engine {

namespace {
TypeRegistry* g_Current = nullptr;

TypeRegistry* CurrentOrComplain(std::string_view what) {
    if (!g_Current)
        LogError("type registry: no registry is assembled (looking up \"" + std::string(what) + "\")");
    return g_Current;
}

template <class Map>
const typename Map::mapped_type* FindUp(const Map& m, const TypeInfo& type, std::string_view name) {
    // Keys hold the address of the type record, so each class needs exactly one record for its
    // operations to be found.
    for (const TypeInfo* t = &type; t; t = t->base) {
        auto it = m.find(std::make_pair(t, std::string(name)));
        if (it != m.end())
            return &it->second;
    }
    return nullptr;
}
} // namespace

int NextTypeIndex() {
    static std::atomic<int> next{0};
    // Atomic, so records built on different threads still get distinct numbers; the first is 0.
    return next.fetch_add(1, std::memory_order_relaxed);
}

const std::function<void(Component*)>* TypeInfo::FindMethod(std::string_view method) const {
    TypeRegistry* r = CurrentOrComplain(method);
    return r ? r->FindOperation(*this, method) : nullptr;
}

void TypeRegistry::Add(const TypeInfo& info) {
    auto [it, inserted] = m_Types.emplace(info.name, &info);
    // Adding the same record again changes nothing; a different record under a taken name is
    // reported and the first one stays.
    if (!inserted && it->second != &info)
        LogError(std::string("component class registered twice: ") + info.name);
}

const TypeInfo* TypeRegistry::FindType(std::string_view name) const {
    auto it = m_Types.find(name);
    return it == m_Types.end() ? nullptr : it->second;
}

const Operation* TypeRegistry::FindOperation(const TypeInfo& type, std::string_view name) const {
    return FindUp(m_Methods, type, name);
}

const ValueOperation* TypeRegistry::FindValueOperation(const TypeInfo& type, std::string_view name) const {
    return FindUp(m_ValueMethods, type, name);
}

TypeRegistry* TypeRegistry::Current() {
    return g_Current;
}

void TypeRegistry::SetCurrent(TypeRegistry* registry) {
    g_Current = registry;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
    TypeRegistry* r = CurrentOrComplain(name);
    return r ? r->FindType(name) : nullptr;
}

Component* TypeRegistry::Create(std::string_view name) {
    const TypeInfo* t = Find(name);
    return t && t->create ? t->create() : nullptr;
}

} // namespace engine
