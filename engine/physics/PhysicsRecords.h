#pragma once
// The physics world's records of what is registered: a physics object for every rigid body and for every
// collider that stands alone, a collider record for every collider, the list of registered bodies and ropes,
// and the serials that key touching pairs. Components hold only the handles of their records; the records
// are found and written here. Used by the physics world's parts alone.
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsObject.h"
#include "engine/physics/RigidBody.h"

namespace engine {

class Rope;

// Records at stable addresses (Bullet objects and other records point at them), in chunks of a fixed
// size: a deque of physics objects would hold two to a block and waste a third. A freed slot is reused
// under a new generation, so that an id of the record it held finds nothing.
template <class T> struct RecordTable {
    using Id = RecordId<T>;
    static constexpr uint32_t kChunk = 256;
    std::vector<std::unique_ptr<T[]>> chunks;
    std::vector<uint32_t> freeSlots;
    uint32_t count = 0;
    uint32_t size() const { return count; }
    T& operator[](uint32_t i) const { return chunks[i / kChunk][i % kChunk]; }
    T* Find(Id id) const {
        if (id.generation == 0 || id.index >= count)
            return nullptr;
        T& r = (*this)[id.index];
        return r.generation == id.generation ? &r : nullptr;
    }
    Id New() {
        uint32_t index;
        if (!freeSlots.empty()) {
            index = freeSlots.back();
            freeSlots.pop_back();
        } else {
            if (count % kChunk == 0)
                chunks.push_back(std::make_unique<T[]>(kChunk));
            index = count++;
        }
        T& r = (*this)[index];
        const Id id{index, r.generation ? r.generation : 1u};
        r = T{};
        r.generation = id.generation;
        return id;
    }
    // The record must have been released (a physics object out of the world and off every list). Its
    // slot takes the next generation at once.
    void Free(Id& id) {
        if (T* r = Find(id)) {
            *r = T{};
            r->generation = id.generation + 1 ? id.generation + 1 : 1u;
            freeSlots.push_back(id.index);
        }
        id = {};
    }
};

struct PhysicsRecords {
    RecordTable<PhysicsObject> objects;
    RecordTable<ColliderRecord> colliders;
    std::vector<PhysicsObject*> bodies; // the records of the registered rigid bodies
    std::vector<Rope*> ropes;
    uint32_t nextSerial = 1;

    PhysicsObject* Record(PhysicsId id) const { return objects.Find(id); }

    // A registered collider's record.
    ColliderRecord* Registration(const Collider& c) const { return colliders.Find(c.m_Handle); }

    // A registered body's record.
    PhysicsObject& BodyRecord(const RigidBody& b) const { return *Record(b.m_Handle); }
    // A body's record, or null while it is not registered.
    PhysicsObject* FindBody(const RigidBody& b) const { return Record(b.m_Handle); }

    // A body's colliders, in registration order; `f` may take the one it is given off the list.
    template <class F> void ForEachCollider(const PhysicsObject& body, F&& f) const {
        for (uint32_t i = body.firstCollider; i != kNoCollider;) {
            ColliderRecord& r = colliders[i];
            i = r.next;
            f(r);
        }
    }
    void AddToBody(PhysicsObject& body, ColliderRecord& r);
    void TakeFromBody(PhysicsObject& body, ColliderRecord& r);
    bool HasMesh(const PhysicsObject& body) const;

    // The physics object a collider is part of: its own, or its body's.
    PhysicsObject* ObjectHolding(const ColliderRecord& r) const {
        if (PhysicsObject* own = Record(r.own))
            return own;
        return r.body ? Record(r.body->m_Handle) : nullptr;
    }

    // The record of a collider still registered under the given serial, or null.
    ColliderRecord* StillThere(const Collider* c, uint32_t serial) const {
        ColliderRecord* r = Exists(c) ? Registration(*c) : nullptr;
        return r && r->serial == serial ? r : nullptr;
    }

    // Registering and releasing: the handle a component keeps is written here alone.
    ColliderRecord& NewRegistration(Collider& c);
    void FreeRegistration(Collider& c) { colliders.Free(c.m_Handle); }
    PhysicsObject& NewBodyRecord(RigidBody& b);
    void FreeBodyRecord(RigidBody& b) { objects.Free(b.m_Handle); }
    // Takes a body's record off the list of bodies.
    void DropBody(PhysicsObject& po) {
        const size_t i = static_cast<size_t>(po.bodyIndex);
        bodies[i] = bodies.back();
        bodies[i]->bodyIndex = static_cast<int>(i);
        bodies.pop_back();
    }
    // Every component still registered forgets its handle (the world is going).
    void ForgetHandles();

    static bool IsBodyObject(const PhysicsObject& po) { return po.bodyIndex >= 0; }
    static bool HasDynamicBody(const ColliderRecord& r) { return r.body && !r.body->IsKinematic(); }
    static Vec3 VelocityOf(const ColliderRecord& r) { return r.body ? r.body->Velocity() : Vec3{}; }
    // The velocities set on a body, for one not simulated yet or kinematic.
    static Vec3 VelocitySet(const RigidBody& b) { return b.m_Velocity; }
    static Vec3 AngularVelocitySet(const RigidBody& b) { return b.m_AngularVelocity; }
    static bool IsRegistered(const Collider& c) { return static_cast<bool>(c.m_Handle); }
    static bool IsRegistered(const RigidBody& b) { return static_cast<bool>(b.m_Handle); }
};

// Lists of records that know their slot in them (`slot`, -1 when not on the list): a record joins at the end
// and leaves in constant time, the last record taking its slot.
inline void JoinList(std::vector<PhysicsObject*>& list, int PhysicsObject::*slot, PhysicsObject& po) {
    po.*slot = static_cast<int>(list.size());
    list.push_back(&po);
}
// False when the record was not on the list.
inline bool LeaveList(std::vector<PhysicsObject*>& list, int PhysicsObject::*slot, PhysicsObject& po) {
    if (po.*slot < 0)
        return false;
    const size_t i = static_cast<size_t>(po.*slot);
    list[i] = list.back();
    list[i]->*slot = static_cast<int>(i);
    list.pop_back();
    po.*slot = -1;
    return true;
}

// Empties a scratch list; one that a burst (a block built, a segment switched) made large lets its buffer go
// rather than hold it for good.
template <class T> void ClearScratch(std::vector<T>& list) {
    if (list.capacity() > 4096)
        std::vector<T>().swap(list);
    else
        list.clear();
}

inline Vec3 AbsComponents(Vec3 v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

// Where a collider's shape sits in the world: its centre, turned with its object.
inline btTransform ShapeWorld(const Collider& c) {
    const Transform& t = c.GetTransform();
    return ToBt(t.TransformPoint(c.Center()), t.Rotation());
}

} // namespace engine
