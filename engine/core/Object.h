#pragma once
// Base of everything the scene owns (scene objects, components). Each live object holds a slot in one
// registry of (pointer, generation); a Ref stores the slot and generation, so it reads null as soon as its
// target is destroyed, and a stale Ref never reaches freed memory.
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace engine {

struct Handle {
    uint32_t index = 0; // 0 means null
    uint32_t generation = 0;
    bool operator==(const Handle&) const = default;
};

class Scene;
class EngineObject;

namespace detail {
// The registry of live objects by slot: constant-initialized, so that it is there before any object is made
// and after the last one is gone, and a lookup is a plain array read.
struct ObjectSlot {
    EngineObject* ptr = nullptr;
    uint32_t generation = 1;
};
// Plain arrays rather than vectors so that it is a constant initializer with every standard library; it
// lives as long as the process (never freed, so objects ending during exit still find it).
struct ObjectRegistry {
    ObjectSlot* slots = nullptr; // slot 0, made with the first object, is the null slot
    uint32_t count = 0;
    uint32_t capacity = 0;
    uint32_t* free = nullptr; // room for `capacity` entries, so that freeing a slot never allocates
    uint32_t freeCount = 0;
};
extern constinit ObjectRegistry g_Objects;
} // namespace detail

class EngineObject {
  public:
    EngineObject();
    virtual ~EngineObject();
    EngineObject(const EngineObject&) = delete;
    EngineObject& operator=(const EngineObject&) = delete;
    Handle GetHandle() const { return m_Handle; }
    // False once the object has been destroyed (at once, or at the end of the frame of a deferred destroy).
    bool Alive() const { return m_Handle.index != 0; }

    static EngineObject* Resolve(Handle h) {
        const detail::ObjectRegistry& r = detail::g_Objects;
        if (h.index == 0 || h.index >= r.count)
            return nullptr;
        const detail::ObjectSlot& s = r.slots[h.index];
        return s.generation == h.generation ? s.ptr : nullptr;
    }

  protected:
    friend class Scene;
    // Makes every Ref to this object read null; memory stays valid until its owner frees it.
    void Invalidate() noexcept;

  private:
    Handle m_Handle;
};

// A weak reference to a scene object or component; reads null once the target is destroyed.
template <class T> class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) {
        if (p)
            m_Handle = static_cast<const EngineObject*>(p)->GetHandle();
    }
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& o) : Ref(o.Get()) {}
    T* Get() const {
        if (m_Handle.index == 0)
            return nullptr;
        return static_cast<T*>(EngineObject::Resolve(m_Handle));
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }
    void Reset() { m_Handle = {}; }
    Handle GetHandle() const { return m_Handle; }
    // True when it was set to something that is now destroyed.
    bool IsStale() const { return m_Handle.index != 0 && Get() == nullptr; }

  private:
    Handle m_Handle;
};

// Existence test for a raw pointer: null or destroyed objects are absent.
inline bool Exists(const EngineObject* o) {
    return o && o->Alive();
}
template <class T> bool Exists(const Ref<T>& r) {
    return r.Get() != nullptr;
}

} // namespace engine
