#pragma once
// The physics world's hooks into Bullet: which pairs the broadphase keeps, which pairs are tested and how
// (pairs that keep their state are skipped, trigger pairs of boxes get a box test of their own), a pair cache
// that lets a batch of objects leave at the cost of one pass, and a world that refreshes only the bounds
// Bullet moves. Used by the physics world alone.
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/physics/PhysicsObject.h"

namespace engine {
class Collider;
class TriggerGrid;
} // namespace engine

namespace engine::hooks {

// A new pair counts once the shapes interpenetrate by this much (faces that merely meet do not count); a
// touching pair stays touching until the shapes are this far apart, so resting contacts do not flicker.
constexpr float kEnterDistance = -1e-4f;
constexpr float kKeepDistance = 0.005f;
// Contact points are kept up to this share of a shape's size apart (Bullet's usual relative rule).
constexpr float kBreakingFactor = 0.02f;

inline PhysicsObject* ObjectOf(const btCollisionObject* o) {
    return static_cast<PhysicsObject*>(o->getUserPointer());
}

inline bool HasShape(const PhysicsObject& po) {
    return po.collider || po.children;
}

// Which pairs are worth testing at all: layers that collide, never two parts of one body, never a body's
// placeholder shape, never a trigger pair that neither side hears (cubes falling through resting cubes).
// Pairs of solids that cannot move are tested but not reported, so switching a body between kinematic and
// dynamic needs no refiltering.
inline bool WantsPair(const PhysicsObject& a, const PhysicsObject& b) {
    if (!HasShape(a) || !HasShape(b))
        return false;
    if (a.body && a.body == b.body)
        return false;
    if (!a.hearsTriggers && !b.hearsTriggers && (!a.ownsResponse || !b.ownsResponse))
        return false;
    return Layers::Collides(a.layer, b.layer);
}

// The same choice for Bullet's broadphase.
struct PairFilter final : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const PhysicsObject* a = ObjectOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
        const PhysicsObject* b = ObjectOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
        return a && b && WantsPair(*a, *b);
    }
};

// The point a box test of a trigger pair reports at `distance`: trigger notifications carry no point, so the
// middle between the boxes stands for one.
btManifoldPoint BoxTestPoint(const btCollisionObject* o0, const btCollisionObject* o1, btScalar distance);

// An object that cannot have changed how it overlaps anything since the last contact search: it was neither
// moved nor changed for this step, and it is not a dynamic body in motion.
bool StandsStill(const btCollisionObject* o, uint32_t step);

// Whether a Bullet pair keeps last step's contact state without being tested: both sides asleep (Bullet's own
// rule), both still, or both carried by the same rigid move (their relative placement is unchanged). This is
// what lets thousands of resting trigger cubes, also inside a moving segment, cost next to nothing.
bool PairKeepsState(const btCollisionObject* o0, const btCollisionObject* o1, uint32_t step);

// Gives each new contact manifold a breaking threshold relative to the two shapes' sizes, leaves out of the
// narrowphase the pairs that keep their state (their manifolds stay as they were), and lists the manifolds of
// the pairs it tested, for the contact search.
//
// A pair with a trigger side never has its contact points solved, so Bullet's persistent points would only go
// stale: a box passing through a trigger keeps "penetrating" points until the broadphase drops the pair. Such
// pairs start each test from an empty manifold, so a trigger pair touches exactly while the shapes overlap.
// A trigger pair that is not touching and whose bounds overlap too little for an entry (cubes that only meet
// face to face) needs no test at all.
struct ContactDispatcher final : btCollisionDispatcher {
    // A trigger pair of two boxes, tested without Bullet's narrowphase.
    struct BoxTest {
        const btCollisionObject* o0;
        const btCollisionObject* o1;
        btScalar distance;
    };
    // A touching pair of a listener and a box of the trigger grid: the colliders and the deepest point.
    struct GridHit {
        Collider* c0;
        Collider* c1;
        btManifoldPoint point;
    };
    uint32_t step = 0;
    btManifoldArray manifolds;
    std::vector<btPersistentManifold*> tested;
    std::vector<BoxTest> boxTests;
    std::vector<GridHit> gridHits;
    // The grid searched after Bullet's own pairs, in the simulation step whose contacts count (the last
    // sub-step).
    TriggerGrid* grid = nullptr;
    bool searchGrid = false;

    explicit ContactDispatcher(btCollisionConfiguration* config) : btCollisionDispatcher(config) {
        setNearCallback(&NearCallback);
    }
    btPersistentManifold* getNewManifold(const btCollisionObject* b0, const btCollisionObject* b1) override {
        btPersistentManifold* m = btCollisionDispatcher::getNewManifold(b0, b1);
        m->setContactBreakingThreshold(
            std::min(b0->getCollisionShape()->getContactBreakingThreshold(kBreakingFactor),
                     b1->getCollisionShape()->getContactBreakingThreshold(kBreakingFactor)));
        return m;
    }
    // Empties the manifolds of a trigger pair; true when they held a touching point.
    bool ClearTriggerPair(btBroadphasePair& pair) {
        bool touching = false;
        if (!pair.m_algorithm)
            return false;
        manifolds.resize(0);
        pair.m_algorithm->getAllContactManifolds(manifolds);
        for (int i = 0; i < manifolds.size(); ++i) {
            btPersistentManifold* m = manifolds[i];
            for (int j = 0; j < m->getNumContacts(); ++j)
                touching = touching || m->getContactPoint(j).getDistance() < kKeepDistance;
            m->clearManifold();
        }
        return touching;
    }
    static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& d, const btDispatcherInfo& info);
    void dispatchAllCollisionPairs(btOverlappingPairCache* cache, const btDispatcherInfo& info,
                                   btDispatcher* dispatcher) override;
    // Tests a trigger pair that is not in Bullet's broadphase (one side in the trigger grid) as the near
    // callback tests one that is, given the bounds each side has for this step; a touching pair joins
    // `gridHits`.
    void TestUnpaired(const btCollisionObject* o0, const btVector3& lo0, const btVector3& hi0,
                      const btCollisionObject* o1, const btVector3& lo1, const btVector3& hi1,
                      const btDispatcherInfo& info);
};

// Bullet's pair cache, except that while a batch of objects leaves the world the per-object scans of the
// whole cache are skipped: the batch has already dropped its pairs in one pass
// (SimulationWorld::RemoveBatch).
struct PairCache final : btHashedOverlappingPairCache {
    bool batch = false;
    void cleanProxyFromPairs(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override {
        if (!batch)
            btHashedOverlappingPairCache::cleanProxyFromPairs(proxy, dispatcher);
    }
    void removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override {
        if (!batch)
            btHashedOverlappingPairCache::removeOverlappingPairsContainingProxy(proxy, dispatcher);
    }
};

// The Bullet world, with bounds refreshed each simulation step only for the bodies Bullet moves itself: the
// physics world refreshes a static or kinematic object's bounds when it syncs a move, so thousands of resting
// trigger cubes cost nothing here.
struct SimulationWorld final : btDiscreteDynamicsWorld {
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    void updateAabbs() override {
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            btRigidBody* b = m_nonStaticRigidBodies[i];
            if (!b->isKinematicObject() && b->isActive())
                updateSingleAabb(b);
        }
    }
    // Takes a batch of objects out of the world at the cost of one pass over the pair cache and one over the
    // body list, where removing them one by one scans both once per object (a sunk segment is a thousand).
    void RemoveBatch(const std::vector<btCollisionObject*>& batch, PairCache& cache);
};

} // namespace engine::hooks
