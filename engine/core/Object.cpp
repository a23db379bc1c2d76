#include "engine/core/Object.h"

#include <algorithm>

namespace engine {

namespace detail {
constinit ObjectRegistry g_Objects;

namespace {
// Doubles the registry's room; the free list grows with it, so that Invalidate (run by destructors) never
// allocates.
void Grow(ObjectRegistry& r) {
    const uint32_t capacity = r.capacity ? r.capacity * 2 : 256;
    auto* slots = new ObjectSlot[capacity];
    auto* free = new uint32_t[capacity];
    std::copy(r.slots, r.slots + r.count, slots);
    std::copy(r.free, r.free + r.freeCount, free);
    delete[] r.slots;
    delete[] r.free;
    r.slots = slots;
    r.free = free;
    r.capacity = capacity;
}
} // namespace
} // namespace detail

EngineObject::EngineObject() {
    detail::ObjectRegistry& r = detail::g_Objects;
    if (r.count == 0) {
        detail::Grow(r);
        r.count = 1; // the null slot
    }
    uint32_t index;
    if (r.freeCount > 0) {
        index = r.free[--r.freeCount];
    } else {
        if (r.count == r.capacity)
            detail::Grow(r);
        index = r.count++;
        r.slots[index] = {};
    }
    r.slots[index].ptr = this;
    m_Handle = {index, r.slots[index].generation};
}

EngineObject::~EngineObject() {
    Invalidate();
}

void EngineObject::Invalidate() noexcept {
    if (m_Handle.index == 0)
        return;
    detail::ObjectRegistry& r = detail::g_Objects;
    detail::ObjectSlot& s = r.slots[m_Handle.index];
    s.ptr = nullptr;
    ++s.generation;
    r.free[r.freeCount++] = m_Handle.index;
    m_Handle = {};
}

} // namespace engine
