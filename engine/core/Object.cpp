#include "engine/core/Object.h"

namespace engine {

namespace detail {
constinit ObjectRegistry g_Objects;
} // namespace detail

EngineObject::EngineObject() {
    detail::ObjectRegistry& r = detail::g_Objects;
    if (r.slots.empty())
        r.slots.push_back({}); // the null slot
    uint32_t index;
    if (!r.free.empty()) {
        index = r.free.back();
        r.free.pop_back();
    } else {
        index = static_cast<uint32_t>(r.slots.size());
        r.slots.push_back({});
        // Room for every slot on the free list, so that Invalidate (run by destructors) never allocates.
        r.free.reserve(r.slots.capacity());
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
    r.free.push_back(m_Handle.index);
    m_Handle = {};
}

} // namespace engine
