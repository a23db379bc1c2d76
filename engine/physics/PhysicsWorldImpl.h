#pragma once
// The physics world's inside, shared by its source files: PhysicsWorld.cpp (the world, its membership and its
// step), PhysicsBuild.cpp (building bodies and shapes from components) and PhysicsContacts.cpp (tracking
// touching pairs and delivering their notifications).
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "engine/physics/BulletConvert.h"
#include "engine/physics/BulletHooks.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PairIndex.h"
#include "engine/physics/PhysicsObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

namespace engine {

struct PhysicsWorld::Impl {
    using ContactDispatcher = hooks::ContactDispatcher;
    using PairCache = hooks::PairCache;
    using PairFilter = hooks::PairFilter;
    using SimulationWorld = hooks::SimulationWorld;
    using PairIndex = hooks::PairIndex;

    enum Kind : uint8_t { TriggerEntered, TriggerLeft, CollisionEntered, CollisionTouching, CollisionLeft };
    struct Pair {
        Ref<Collider> a, b;
        uint32_t sa, sb;
        uint32_t stamp;
        bool trigger;
        Vec3 point, normal; // where the pair last touched, for steps that keep its state
        // The neighbours in each side's list of pairs.
        uint32_t nextA = kNoPair, nextB = kNoPair, prevA = kNoPair, prevB = kNoPair;
        uint64_t Key() const { return (static_cast<uint64_t>(sa) << 32) | sb; }
        int32_t solidSlot = -1; // where its key sits in the list of colliding pairs; -1 for a trigger pair
    };
    struct Event {
        Ref<Collider> a, b;
        uint32_t sa, sb;
        Kind kind;
        Vec3 point;
        Vec3 normal; // pointing towards a
    };

    btDefaultCollisionConfiguration config{PoolSizes()};
    ContactDispatcher dispatcher{&config};
    PairCache pairCache;
    btDbvtBroadphase broadphase{&pairCache};
    btSequentialImpulseConstraintSolver solver;
    PairFilter filter;
    SimulationWorld world{&dispatcher, &broadphase, &solver, &config};

    struct Pending {
        Ref<RigidBody> body;
        Vec3 impulse, force, torque;
    };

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
    RecordTable<PhysicsObject> records;
    RecordTable<ColliderRecord> colliders;
    std::vector<PhysicsObject*> objects;
    std::vector<PhysicsObject*> dirty;
    // Bullet objects released since the last step, with their shapes: they leave the world together.
    std::vector<btCollisionObject*> leaving;
    std::vector<btCollisionShape*> leavingShapes;
    // Dynamic bodies below the out-of-play height: out of Bullet's world, flying on by themselves.
    std::vector<PhysicsObject*> parked;
    std::vector<PhysicsObject*> toPark; // found below it in this step
    std::vector<PhysicsObject*> sunk;   // objects that follow their transforms, moved below it
    float outOfPlayHeight = -std::numeric_limits<float>::infinity();
    std::vector<Pending> pending;
    std::vector<PhysicsObject*> bodies; // the records of the registered rigid bodies
    std::vector<Rope*> ropes;
    std::vector<Pair> pairs; // touching pairs
    // What the sweep of untouched pairs has to visit, so that it costs what moved or changed rather than the
    // number of pairs: the colliding pairs (they report every step), the pairs of colliders that went away,
    // and the pairs of colliders whose objects were moved or changed since the last sweep.
    std::vector<uint64_t> solidKeys;
    std::vector<uint64_t> orphanKeys;
    std::vector<Ref<Collider>> changedColliders;
    std::vector<uint32_t> sweep;
    PairIndex pairIndex;
    std::vector<Event> events;
    std::vector<std::function<void()>> deferred;
    std::vector<Ref<Component>> receivers;
    bool locked = false;
    uint32_t nextSerial = 1;
    uint32_t stepIndex = 0;
    uint32_t upcoming = 1; // the step whose contact search comes next
    uint64_t matrixVersion = 0;
    Vec3 gravity{0, -9.81f, 0};
    int substeps = 1;
    float lastStep = 1.f / 60.f;

    // ---- the world and its step (PhysicsWorld.cpp) --------------------------------------------------------

    static btDefaultCollisionConstructionInfo PoolSizes();
    Impl();
    ~Impl();

    // Membership of the Bullet world.
    void Add(PhysicsObject& po);
    void Remove(PhysicsObject& po);
    void MarkDirty(PhysicsObject& po);
    void Unmark(PhysicsObject& po);
    void Release(PhysicsObject& po);
    void RemoveLeaving();

    // Bodies out of play.
    bool Unlink(PhysicsObject& po);
    void ParkFallen();
    void Park(std::vector<PhysicsObject*>& list);
    void Unpark(PhysicsObject& po);
    void FlyParked(float h);

    // Impulses and forces waiting for the next step.
    void AddPending(RigidBody& b, Vec3 impulse, Vec3 force, Vec3 torque);
    void ClearPending(RigidBody& b);
    void ApplyPending(bool last);

    // Keeping Bullet in step with the transforms.
    void Sync();
    void WriteBack();

    // ---- building bodies and shapes (PhysicsBuild.cpp) ----------------------------------------------------
    // Deferred to the next step or query, so that a frame's changes cost one build.

    static RigidBody* LiveBodyOn(const SceneObject& o);
    static RigidBody* NearestBody(const Collider& c);
    void InstallShape(PhysicsObject& po, btCollisionShape* shape);
    void PrepareOwn(ColliderRecord& r, RigidBody* ridingOn);
    void BuildOwn(PhysicsObject& po);
    void ReleaseOwn(ColliderRecord& r);
    void Detach(ColliderRecord& r);
    void BuildBody(PhysicsObject& po);
    bool WantsPlain(const RigidBody& b) const;
    void Retire(PhysicsObject& po);
    void Flush();
    static Vec3 LinearFactor(const RigidBody& b);
    static Vec3 AngularFactor(const RigidBody& b);
    void ApplySettings(RigidBody& b);
    bool HasMesh(const PhysicsObject& body) const;

    // Registration.
    void DoRegister(Collider& c);
    void DoUnregister(Collider& c);
    void DoRebuild(Collider& c);
    void DoTriggerChanged(Collider& c);
    void DoRefresh(RigidBody& b);
    void DoRegister(RigidBody& b);
    void DoUnregister(RigidBody& b);

    // ---- contact tracking (PhysicsContacts.cpp) -----------------------------------------------------------

    const btCollisionObject* InWorld(const ColliderRecord& r) const;
    bool KeepsState(const ColliderRecord& a, const ColliderRecord& b) const;
    void Touch(Collider* c0, Collider* c1, const btManifoldPoint& pt);
    void ErasePair(size_t i);
    // Each collider's touching pairs are a list linked through the pairs (slots of `pairs`).
    static uint32_t& NextOf(Pair& p, const ColliderRecord& r) { return p.sa == r.serial ? p.nextA : p.nextB; }
    static uint32_t& PrevOf(Pair& p, const ColliderRecord& r) { return p.sa == r.serial ? p.prevA : p.prevB; }
    void LinkPair(ColliderRecord& r, uint32_t slot);
    void UnlinkPair(ColliderRecord& r, uint32_t slot);
    void MovedPair(ColliderRecord& r, uint32_t slot);
    uint32_t AddSolid(uint64_t key);
    void DropSolid(int32_t slot);
    void SweepUntouched();
    void FindContacts();
    void SendTo(SceneObject* o, const Event& e, Collider& self, uint32_t selfSerial, Collider& other,
                uint32_t otherSerial, const Contact& contact);
    void SendSide(const Event& e, const ColliderRecord& self, const ColliderRecord& other, Vec3 normal);
    void Deliver();

    // ---- small helpers used on every side -----------------------------------------------------------------

    // Empties a scratch list; one that a burst (a block built, a segment switched) made large lets its buffer
    // go rather than hold it for good.
    template <class T> static void ClearScratch(std::vector<T>& list) {
        if (list.capacity() > 4096)
            std::vector<T>().swap(list);
        else
            list.clear();
    }

    static Vec3 Abs(Vec3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

    static btTransform ShapeWorld(const Collider& c) {
        const Transform& t = c.GetTransform();
        return ToBt(t.TransformPoint(c.Center()), t.Rotation());
    }

    PhysicsObject* Record(PhysicsId id) const { return records.Find(id); }

    // A registered collider's record.
    ColliderRecord* Registration(const Collider& c) const { return colliders.Find(c.m_Handle); }

    // A registered body's record.
    PhysicsObject& BodyRecord(const RigidBody& b) const { return *Record(b.m_Handle); }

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

    // The physics object a collider is part of: its own, or its body's.
    PhysicsObject* ObjectHolding(const ColliderRecord& r) const {
        if (PhysicsObject* own = Record(r.own))
            return own;
        return r.body ? Record(r.body->m_Handle) : nullptr;
    }

    static bool IsBodyObject(const PhysicsObject& po) { return po.bodyIndex >= 0; }

    static bool HasDynamicBody(const ColliderRecord& r) { return r.body && !r.body->IsKinematic(); }

    // The record of a collider still registered under the given serial, or null.
    ColliderRecord* StillThere(const Collider* c, uint32_t serial) const {
        ColliderRecord* r = Exists(c) ? Registration(*c) : nullptr;
        return r && r->serial == serial ? r : nullptr;
    }

    static Vec3 VelocityOf(const ColliderRecord& r) { return r.body ? r.body->Velocity() : Vec3{}; }

    // Lets the next sweep of untouched pairs visit the pairs of the colliders this object is made of.
    void Note(const PhysicsObject& po) {
        if (IsBodyObject(po)) {
            ForEachCollider(po, [&](const ColliderRecord& r) { changedColliders.emplace_back(r.collider); });
        } else if (po.collider) {
            changedColliders.emplace_back(po.collider);
        }
    }

    // Makes the next contact search test this object's pairs.
    void Changed(PhysicsObject& po) {
        Note(po);
        po.object->setUserIndex2(static_cast<int>(upcoming));
        po.otherChangeStep = upcoming;
    }

    // A placement sync: records the rigid move so that objects moved together keep their pair states.
    void Moved(PhysicsObject& po, const btTransform& from, const btTransform& to) {
        Note(po);
        po.object->setUserIndex2(static_cast<int>(upcoming));
        if (po.movedStep == upcoming)
            po.otherChangeStep = upcoming; // moved twice: not one rigid move
        po.movedStep = upcoming;
        const btTransform d = to * from.inverse();
        const btQuaternion q = d.getRotation();
        po.moveShift = FromBt(d.getOrigin());
        po.moveTurn = FromBt(q);
    }
};

} // namespace engine
