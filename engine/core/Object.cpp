#include "engine/core/Object.h"

namespace engine {

namespace {
struct Slot {
    EngineObject* ptr = nullptr;
    uint32_t generation = 1;
};
struct Registry {
    std::vector<Slot> slots{Slot{}}; // slot 0 is the null slot
    std::vector<uint32_t> free;
};
Registry& Reg() {
    static Registry r;
    return r;
}
} // namespace

EngineObject::EngineObject() {
    Registry& r = Reg();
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
    Registry& r = Reg();
    Slot& s = r.slots[m_Handle.index];
    s.ptr = nullptr;
    ++s.generation;
    r.free.push_back(m_Handle.index);
    m_Handle = {};
}

EngineObject* EngineObject::Resolve(Handle h) {
    Registry& r = Reg();
    if (h.index == 0 || h.index >= r.slots.size())
        return nullptr;
    const Slot& s = r.slots[h.index];
    return s.generation == h.generation ? s.ptr : nullptr;
}

} // namespace engine
