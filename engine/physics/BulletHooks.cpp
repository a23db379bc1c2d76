#include "engine/physics/BulletHooks.h"

#include "engine/physics/TriggerGrid.h"

namespace engine::hooks {

namespace {
// An object that cannot have changed how it overlaps anything since the last contact search: it was neither
// moved nor changed for this step (the step is kept in the Bullet object's second user index, read for every
// pair), and it is not a dynamic body in motion. Objects the world does not know (rope segments) never count
// as still.
bool Still(const btCollisionObject* o, uint32_t step) {
    if (!o->getUserPointer() || o->getUserIndex2() == static_cast<int>(step))
        return false;
    return o->isStaticOrKinematicObject() || !o->isActive();
}

// The bounds of the two sides of a pair (exact: the broadphase's widened ones are in its tree alone).
struct PairBounds {
    const btVector3& lo0;
    const btVector3& hi0;
    const btVector3& lo1;
    const btVector3& hi1;
};

// A static or kinematic object whose only change for this step is a rigid move (no shape, flag or layer
// change), and that move.
const PhysicsObject* RigidMove(const btCollisionObject* o, uint32_t step) {
    const PhysicsObject* po = static_cast<const PhysicsObject*>(o->getUserPointer());
    if (!po || !o->isStaticOrKinematicObject() || po->movedStep != step || po->otherChangeStep == step)
        return nullptr;
    return po;
}

bool SameMove(const PhysicsObject& a, const PhysicsObject& b) {
    return (a.moveShift - b.moveShift).SqrMagnitude() < 1e-10f &&
           Quat::Dot(a.moveTurn, b.moveTurn) > 1.f - 1e-7f;
}

// Whether the bounds of a pair overlap deeply enough, on every axis, for the shapes to be able to enter.
bool BoundsAllowEntry(const PairBounds& b) {
    const btScalar depth = -0.5f * kEnterDistance;
    for (int axis = 0; axis < 3; ++axis) {
        const btScalar overlap = std::min(b.hi0[axis], b.hi1[axis]) - std::max(b.lo0[axis], b.lo1[axis]);
        if (overlap < depth)
            return false;
    }
    return true;
}

// Whether the real bounds of a pair (not the widened ones the broadphase keeps) are further apart than the
// distance at which a touching pair lets go, on some axis: then the shapes cannot touch.
bool BoundsApart(const PairBounds& b) {
    for (int axis = 0; axis < 3; ++axis)
        if (b.lo0[axis] - b.hi1[axis] > kKeepDistance || b.lo1[axis] - b.hi0[axis] > kKeepDistance)
            return true;
    return false;
}

// The half sizes (margin included) of a single-box object; false for any other shape.
bool AsBox(const btCollisionObject* o, btVector3& half) {
    const btCollisionShape* shape = o->getCollisionShape();
    if (shape->getShapeType() != BOX_SHAPE_PROXYTYPE)
        return false;
    half = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
    return true;
}

// How deeply two boxes overlap (negative: the least penetration over the fifteen axes of the separating-axis
// test), or a value of at least 0 when they do not: the test stops at the first axis that parts them, as a
// trigger pair needs to know no more. Bullet's box-box test would build contact points that nothing solves.
btScalar BoxSeparation(const btTransform& ta, const btVector3& ha, const btTransform& tb,
                       const btVector3& hb) {
    const btMatrix3x3& ra = ta.getBasis();
    const btMatrix3x3& rb = tb.getBasis();
    const btVector3 d = tb.getOrigin() - ta.getOrigin();
    btScalar best = -BT_LARGE_FLOAT;
    auto parts = [&](const btVector3& axis) {
        const btScalar len2 = axis.length2();
        if (len2 < btScalar(1e-10))
            return false; // parallel edges: covered by the face axes
        const btVector3 l = axis / btSqrt(len2);
        const btScalar reachA = ha.x() * btFabs(ra.getColumn(0).dot(l)) +
                                ha.y() * btFabs(ra.getColumn(1).dot(l)) +
                                ha.z() * btFabs(ra.getColumn(2).dot(l));
        const btScalar reachB = hb.x() * btFabs(rb.getColumn(0).dot(l)) +
                                hb.y() * btFabs(rb.getColumn(1).dot(l)) +
                                hb.z() * btFabs(rb.getColumn(2).dot(l));
        best = std::max(best, btFabs(d.dot(l)) - reachA - reachB);
        return best >= 0;
    };
    for (int i = 0; i < 3; ++i)
        if (parts(ra.getColumn(i)) || parts(rb.getColumn(i)))
            return best;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (parts(ra.getColumn(i).cross(rb.getColumn(j))))
                return best;
    return best;
}

bool Aligned(const btMatrix3x3& m) {
    return m[0][1] == 0 && m[0][2] == 0 && m[1][0] == 0 && m[1][2] == 0 && m[2][0] == 0 && m[2][1] == 0;
}

// Whether the bounds of a proxy lie inside an axis-aligned box with room to spare on every side.
bool InsideAligned(const btVector3& pmin, const btVector3& pmax, const btVector3& centre,
                   const btVector3& half) {
    const btVector3 room(-kEnterDistance, -kEnterDistance, -kEnterDistance);
    const btVector3 lo = centre - half + room, hi = centre + half - room;
    return pmin.x() >= lo.x() && pmin.y() >= lo.y() && pmin.z() >= lo.z() && pmax.x() <= hi.x() &&
           pmax.y() <= hi.y() && pmax.z() <= hi.z();
}

// The box test of a trigger pair, with the common cases short: two boxes that are not turned (cubes of a
// block, volumes of a segment) need only their bounds, and a box held wholly inside an unturned one (a cube
// falling through a tracker volume) overlaps it deeply. Where the answer only decides that, the value
// returned is a penetration deep enough for an entry. Only a negative value (an overlap) means anything.
btScalar TriggerBoxSeparation(const PairBounds& b, const btCollisionObject* o0, const btVector3& h0,
                              const btCollisionObject* o1, const btVector3& h1) {
    const btTransform& t0 = o0->getWorldTransform();
    const btTransform& t1 = o1->getWorldTransform();
    const bool a0 = Aligned(t0.getBasis()), a1 = Aligned(t1.getBasis());
    if (a0 && a1) {
        const btVector3 gap = (t1.getOrigin() - t0.getOrigin()).absolute() - h0 - h1;
        return std::max({gap.x(), gap.y(), gap.z()});
    }
    const btScalar deep = btScalar(2) * kEnterDistance;
    if (a0 && InsideAligned(b.lo1, b.hi1, t0.getOrigin(), h0))
        return deep;
    if (a1 && InsideAligned(b.lo0, b.hi0, t1.getOrigin(), h1))
        return deep;
    return BoxSeparation(t0, h0, t1, h1);
}

// Marks a Bullet object that leaves the world in the current batch (its third user index).
constexpr int kLeaving = 1;

bool Leaving(const btBroadphaseProxy* p) {
    return static_cast<const btCollisionObject*>(p->m_clientObject)->getUserIndex3() == kLeaving;
}

} // namespace

btManifoldPoint BoxTestPoint(const btCollisionObject* o0, const btCollisionObject* o1, btScalar distance) {
    const btVector3 a = o0->getWorldTransform().getOrigin();
    const btVector3 b = o1->getWorldTransform().getOrigin();
    const btVector3 mid = (a + b) * btScalar(0.5);
    btVector3 normal = a - b;
    normal = normal.length2() > 0 ? normal.normalized() : btVector3(0, 1, 0);
    return btManifoldPoint(mid, mid, normal, distance);
}

bool StandsStill(const btCollisionObject* o, uint32_t step) {
    return Still(o, step);
}

bool PairKeepsState(const btCollisionObject* o0, const btCollisionObject* o1, uint32_t step) {
    if ((!o0->isActive() && !o1->isActive()) || (Still(o0, step) && Still(o1, step)))
        return true;
    const PhysicsObject* m0 = RigidMove(o0, step);
    const PhysicsObject* m1 = m0 ? RigidMove(o1, step) : nullptr;
    return m1 && SameMove(*m0, *m1);
}

void ContactDispatcher::NearCallback(btBroadphasePair& pair, btCollisionDispatcher& d,
                                     const btDispatcherInfo& info) {
    auto* o0 = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    auto* o1 = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    auto& self = static_cast<ContactDispatcher&>(d);
    if (PairKeepsState(o0, o1, self.step))
        return;
    if (!o0->hasContactResponse() || !o1->hasContactResponse()) {
        const bool touching = self.ClearTriggerPair(pair);
        const PairBounds bounds{pair.m_pProxy0->m_aabbMin, pair.m_pProxy0->m_aabbMax,
                                pair.m_pProxy1->m_aabbMin, pair.m_pProxy1->m_aabbMax};
        // Kept by the broadphase only because its widened bounds overlap: nothing to test.
        if (BoundsApart(bounds))
            return;
        btVector3 h0, h1;
        if (AsBox(o0, h0) && AsBox(o1, h1)) {
            // Boxes that do not overlap (faces that merely meet included) have no contact point, as in
            // Bullet's box-box test.
            const btScalar d = TriggerBoxSeparation(bounds, o0, h0, o1, h1);
            if (d < 0)
                self.boxTests.push_back({o0, o1, d});
            return;
        }
        if (!touching && !BoundsAllowEntry(bounds))
            return;
    }
    defaultNearCallback(pair, d, info);
    if (!pair.m_algorithm)
        return;
    self.manifolds.resize(0);
    pair.m_algorithm->getAllContactManifolds(self.manifolds);
    for (int i = 0; i < self.manifolds.size(); ++i)
        if (self.manifolds[i]->getNumContacts() > 0)
            self.tested.push_back(self.manifolds[i]);
}

void ContactDispatcher::dispatchAllCollisionPairs(btOverlappingPairCache* cache, const btDispatcherInfo& info,
                                                  btDispatcher* dispatcher) {
    btCollisionDispatcher::dispatchAllCollisionPairs(cache, info, dispatcher);
    if (grid && searchGrid)
        grid->Search(*this, info);
}

void ContactDispatcher::TestUnpaired(const btCollisionObject* o0, const btVector3& lo0, const btVector3& hi0,
                                     const btCollisionObject* o1, const btVector3& lo1, const btVector3& hi1,
                                     const btDispatcherInfo& info) {
    const PairBounds bounds{lo0, hi0, lo1, hi1};
    if (BoundsApart(bounds))
        return;
    const PhysicsObject* p0 = ObjectOf(o0);
    const PhysicsObject* p1 = ObjectOf(o1);
    btVector3 h0, h1;
    if (AsBox(o0, h0) && AsBox(o1, h1)) {
        const btScalar d = TriggerBoxSeparation(bounds, o0, h0, o1, h1);
        if (d >= 0 || !p0->collider || !p1->collider)
            return;
        gridHits.push_back({p0->collider, p1->collider, BoxTestPoint(o0, o1, d)});
        return;
    }
    // Other shapes: Bullet's own test of the pair, from an empty manifold as for any trigger pair, and the
    // deepest point of each pair of colliders.
    btCollisionObjectWrapper w0(nullptr, o0->getCollisionShape(), o0, o0->getWorldTransform(), -1, -1);
    btCollisionObjectWrapper w1(nullptr, o1->getCollisionShape(), o1, o1->getWorldTransform(), -1, -1);
    btCollisionAlgorithm* algorithm = findAlgorithm(&w0, &w1, nullptr, BT_CONTACT_POINT_ALGORITHMS);
    if (!algorithm)
        return;
    btManifoldResult result(&w0, &w1);
    algorithm->processCollision(&w0, &w1, info, &result);
    manifolds.resize(0);
    algorithm->getAllContactManifolds(manifolds);
    const size_t first = gridHits.size();
    for (int i = 0; i < manifolds.size(); ++i)
        for (int j = 0; j < manifolds[i]->getNumContacts(); ++j) {
            const btManifoldPoint& pt = manifolds[i]->getContactPoint(j);
            Collider* c0 = p0->ColliderAt(pt.m_index0);
            Collider* c1 = p1->ColliderAt(pt.m_index1);
            size_t at = first;
            while (at < gridHits.size() && !(gridHits[at].c0 == c0 && gridHits[at].c1 == c1))
                ++at;
            if (at == gridHits.size())
                gridHits.push_back({c0, c1, pt});
            else if (pt.getDistance() < gridHits[at].point.getDistance())
                gridHits[at].point = pt;
        }
    algorithm->~btCollisionAlgorithm();
    freeCollisionAlgorithm(algorithm);
}

void SimulationWorld::RemoveBatch(const std::vector<btCollisionObject*>& batch, PairCache& cache) {
    if (batch.empty())
        return;
    for (btCollisionObject* o : batch)
        o->setUserIndex3(kLeaving);
    struct DropLeaving final : btOverlapCallback {
        bool processOverlap(btBroadphasePair& pair) override {
            return Leaving(pair.m_pProxy0) || Leaving(pair.m_pProxy1);
        }
    } drop;
    cache.processAllOverlappingPairs(&drop, getDispatcher());
    cache.batch = true;
    for (btCollisionObject* o : batch)
        btCollisionWorld::removeCollisionObject(o);
    cache.batch = false;
    int kept = 0;
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i)
        if (m_nonStaticRigidBodies[i]->getUserIndex3() != kLeaving)
            m_nonStaticRigidBodies[kept++] = m_nonStaticRigidBodies[i];
    m_nonStaticRigidBodies.resize(kept);
    for (btCollisionObject* o : batch)
        o->setUserIndex3(-1);
}

} // namespace engine::hooks
