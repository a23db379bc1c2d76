#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rope.h"

namespace engine {

using namespace hooks;

// Bullet's default pools hold 4,096 contact manifolds and pair algorithms (over 4 MB) for every world;
// trigger pairs of boxes need neither, so a world starts smaller and grows on demand.
btDefaultCollisionConstructionInfo PhysicsWorld::Impl::PoolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 128;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 128;
    return info;
}

PhysicsWorld::Impl::Impl() {
    world.getPairCache()->setOverlapFilterCallback(&filter);
    dispatcher.grid = &grid;
    world.setGravity(ToBt(builder.gravity));
    world.setForceUpdateAllAabbs(false);
    // Bullet widens every box in the broadphase by this global, and a box that grows gets a further 0.05
    // on every side: on 0.09 cubes that makes each cube a pair of about sixty neighbours. With it at zero
    // a still box keeps its exact bounds; contact points keep their own threshold (ContactDispatcher).
    gContactBreakingThreshold = 0.f;
    // A box that moves out of its broadphase bounds gets them widened by this on every side. Bullet's
    // 0.05 gives each moving 0.1 cube over a hundred neighbour pairs to test; twice the distance at which
    // a touching pair lets go is enough to keep every pair that can still report.
    gDbvtMargin = 2.f * kKeepDistance;
    // Objects that move or appear are paired in one tree-against-tree pass per step rather than one tree
    // query each: a segment switched on or moved is a thousand objects at once.
    broadphase.m_deferedcollide = true;
    matrixVersion = Layers::MatrixVersion();
}

void PhysicsWorld::Impl::AddPending(RigidBody& b, Vec3 impulse, Vec3 force, Vec3 torque) {
    for (Pending& p : pending)
        if (p.body.Get() == &b) {
            p.impulse += impulse;
            p.force += force;
            p.torque += torque;
            return;
        }
    pending.push_back({&b, impulse, force, torque});
}

void PhysicsWorld::Impl::ClearPending(RigidBody& b) {
    pending.erase(
        std::remove_if(pending.begin(), pending.end(), [&](const Pending& p) { return p.body.Get() == &b; }),
        pending.end());
}

void PhysicsWorld::Impl::ApplyPending(bool last) {
    for (Pending& p : pending) {
        RigidBody* b = p.body.Get();
        const PhysicsObject* po = b ? records.FindBody(*b) : nullptr;
        auto* rb = po ? AsBody(po->object) : nullptr;
        if (!rb || b->IsKinematic())
            continue;
        rb->applyCentralImpulse(ToBt(p.impulse));
        rb->applyTorqueImpulse(ToBt(p.torque));
        rb->applyCentralForce(ToBt(p.force));
        rb->activate(true);
        p.impulse = p.torque = {};
    }
    if (last)
        pending.clear();
}

void PhysicsWorld::Impl::Sync(const Scene* scene) {
    builder.RemoveLeaving();
    builder.Flush();
    if (Layers::MatrixVersion() != matrixVersion) {
        matrixVersion = Layers::MatrixVersion();
        auto all = builder.Listed();
        for (PhysicsObject* po : all) {
            builder.Remove(*po);
            builder.Add(*po);
        }
    }
    std::vector<PhysicsObject*> refilter, reoffer;
    // A listener comes with a component attached or taken off somewhere in the scene; without one since the
    // last check, no object that joined deaf has started hearing.
    const bool rosterChanged = !scene || scene->ComponentRoster() != rosterSeen;
    if (scene)
        rosterSeen = scene->ComponentRoster();
    for (size_t i = 0; i < builder.Listed().size(); ++i) {
        PhysicsObject& po = *builder.Listed()[i];
        const Transform& t = *po.transform;
        if (t.Owner().Layer() != po.layer)
            refilter.push_back(&po);
        else if (rosterChanged && po.joinedDeaf && PhysicsBuilder::ListenerStamp(po) != po.listenerStamp)
            reoffer.push_back(&po);
        if (t.Version() == po.syncedVersion)
            continue;
        const bool isBody = PhysicsRecords::IsBodyObject(po);
        Vec3 scale = po.collider ? po.collider->AbsoluteScale() : AbsComponents(t.LossyScale());
        if (scale != po.builtScale) {
            builder.MarkDirty(po);
            continue;
        }
        btTransform wt = isBody ? ToBt(t.Position(), t.Rotation()) * ToBt(po.offsetPos, po.offsetRot)
                                : ShapeWorld(*po.collider);
        // Below the out-of-play height an object is only placed (a parked body flies on from there); one
        // that cannot move by itself leaves the simulation there (a sunk segment), and one moved back up
        // returns.
        if (po.parkedIndex >= 0 || std::isfinite(outOfPlay.Height())) {
            btVector3 lo, hi;
            po.object->getCollisionShape()->getAabb(wt, lo, hi);
            const bool below = std::isfinite(outOfPlay.Height()) && hi.y() < outOfPlay.Height();
            const bool follows = !isBody || po.body->IsKinematic();
            if (below && (po.parkedIndex >= 0 || follows)) {
                po.object->setWorldTransform(wt);
                if (auto* rb = AsBody(po.object))
                    rb->setInterpolationWorldTransform(wt);
                po.syncedVersion = t.Version();
                if (po.parkedIndex < 0)
                    outOfPlay.Sink(po);
                continue;
            }
            outOfPlay.Unpark(po);
        }
        const btTransform previous = po.object->getWorldTransform();
        po.object->setWorldTransform(wt);
        // A teleported dynamic body keeps its velocity; a kinematic one gets the velocity of its move. A
        // kinematic body with only trigger colliders is a plain collision object, not a Bullet rigid body.
        if (isBody && !po.body->IsKinematic())
            if (btRigidBody* rb = AsBody(po.object))
                rb->setInterpolationWorldTransform(wt);
        po.object->activate(true);
        pairs.Moved(po, previous, wt);
        builder.RefreshBounds(po);
        po.syncedVersion = t.Version();
    }
    for (PhysicsObject* po : refilter) {
        po->layer = static_cast<uint8_t>(po->transform->Owner().Layer());
        builder.Remove(*po);
        builder.Add(*po);
    }
    for (PhysicsObject* po : reoffer)
        builder.Reoffer(*po);
    outOfPlay.ParkSunk();
    builder.Flush();
    builder.RemoveLeaving(); // what the builds released
}

void PhysicsWorld::Impl::WriteBack() {
    for (PhysicsObject* body : records.bodies) {
        PhysicsObject& po = *body;
        RigidBody* b = po.body;
        if (b->IsKinematic() || !po.object || !po.object->isActive())
            continue;
        btTransform t = po.object->getWorldTransform() * ToBt(po.offsetPos, po.offsetRot).inverse();
        Vec3 p = FromBt(t.getOrigin());
        Quat q = FromBt(t.getRotation());
        if (!p.IsFinite() || !q.IsFinite())
            continue;
        Transform& tr = b->GetTransform();
        tr.SetPositionAndRotation(p, q);
        po.syncedVersion = tr.Version();
        if (po.parkedIndex < 0 && po.listIndex >= 0 && po.object->getBroadphaseHandle() &&
            po.object->getBroadphaseHandle()->m_aabbMax.y() < outOfPlay.Height())
            outOfPlay.Fell(po);
    }
}

PhysicsWorld::Impl::~Impl() {
    builder.RemoveLeaving();
}

// ---- the system ----------------------------------------------------------------------------------

PhysicsWorld& PhysicsWorld::Of(Scene& scene) {
    return scene.RequireSystem<PhysicsWorld>("physics world");
}

PhysicsWorld::PhysicsWorld() : m(std::make_unique<Impl>()) {}

PhysicsWorld::~PhysicsWorld() {
    for (Rope* r : m->records.ropes) {
        r->Teardown();
        r->m_World = nullptr;
    }
    m->records.ropes.clear();
    // Normally every component has left before the world goes; whatever remains forgets its handle here.
    m->records.ForgetHandles();
    std::vector<PhysicsObject*> all = m->builder.Listed();
    all.insert(all.end(), m->builder.Dirty().begin(), m->builder.Dirty().end());
    for (PhysicsObject* po : all)
        m->builder.Release(*po);
}

Vec3 PhysicsWorld::Gravity() const {
    return m->builder.gravity;
}

void PhysicsWorld::SetGravity(Vec3 g) {
    if (!g.IsFinite()) {
        LogError("PhysicsWorld: refused a gravity that is not finite");
        return;
    }
    m->builder.gravity = g;
    m->world.setGravity(ToBt(g));
    for (PhysicsObject* po : m->records.bodies)
        m->builder.ApplySettings(*po->body);
}

int PhysicsWorld::Substeps() const {
    return m->substeps;
}

void PhysicsWorld::SetSubsteps(int n) {
    if (n < 1 || n > 16) {
        LogError("PhysicsWorld: refused " + std::to_string(n) + " sub-steps (1 to 16)");
        return;
    }
    m->substeps = n;
}

size_t PhysicsWorld::ObjectCount() const {
    return m->builder.Listed().size() - m->outOfPlay.Count();
}
size_t PhysicsWorld::OutOfPlayCount() const {
    return m->outOfPlay.Count();
}
float PhysicsWorld::OutOfPlayHeight() const {
    return m->outOfPlay.Height();
}
void PhysicsWorld::SetOutOfPlayHeight(float height) {
    if (std::isnan(height)) {
        LogError("PhysicsWorld: refused an out-of-play height that is not a number");
        return;
    }
    m->outOfPlay.SetHeight(height);
}
size_t PhysicsWorld::GridCount() const {
    return m->grid.Count();
}
size_t PhysicsWorld::TouchingPairCount() const {
    return m->pairs.Count();
}
float PhysicsWorld::LastStep() const {
    return m->builder.lastStep;
}
btRigidBody* PhysicsWorld::BulletBody(PhysicsId id) const {
    const PhysicsObject* po = m->records.Record(id);
    return po ? AsBody(po->object) : nullptr;
}
RigidBody* PhysicsWorld::AttachedBody(ColliderId id) const {
    const ColliderRecord* r = m->records.colliders.Find(id);
    return r ? r->body : nullptr;
}
btDiscreteDynamicsWorld& PhysicsWorld::Bullet() {
    return m->world;
}

void PhysicsWorld::Defer(std::function<void()> op) {
    m->delivery.Defer(std::move(op));
}

void PhysicsWorld::Register(Collider& c) {
    Defer([this, &c] { m->builder.DoRegister(c); });
}
void PhysicsWorld::Unregister(Collider& c) {
    Defer([this, &c] { m->builder.DoUnregister(c); });
}
void PhysicsWorld::Rebuild(Collider& c) {
    Defer([this, &c] { m->builder.DoRebuild(c); });
}
void PhysicsWorld::Register(RigidBody& b) {
    Defer([this, &b] { m->builder.DoRegister(b); });
}
void PhysicsWorld::Unregister(RigidBody& b) {
    Defer([this, &b] {
        if (m->builder.DoUnregister(b) && b.m_Queued)
            m->ClearPending(b);
    });
}
void PhysicsWorld::Refresh(RigidBody& b) {
    Defer([this, &b] { m->builder.DoRefresh(b); });
}
void PhysicsWorld::TriggerChanged(Collider& c) {
    Defer([this, &c] { m->builder.DoTriggerChanged(c); });
}
void PhysicsWorld::AddPending(RigidBody& b, Vec3 impulse, Vec3 force, Vec3 angularImpulse) {
    m->AddPending(b, impulse, force, angularImpulse);
}
void PhysicsWorld::ClearPending(RigidBody& b) {
    m->ClearPending(b);
}
void PhysicsWorld::Register(Rope& r) {
    std::vector<Rope*>& ropes = m->records.ropes;
    if (std::find(ropes.begin(), ropes.end(), &r) == ropes.end())
        ropes.push_back(&r);
    // Its bodies must be rigid bodies for its joints.
    for (RigidBody* b : {r.anchor.Get(), r.end.Get()})
        if (PhysicsObject* po = b ? m->records.FindBody(*b) : nullptr;
            po && po->object && !AsBody(po->object))
            m->builder.MarkDirty(*po);
}
void PhysicsWorld::Unregister(Rope& r) {
    r.Teardown();
    std::vector<Rope*>& ropes = m->records.ropes;
    ropes.erase(std::remove(ropes.begin(), ropes.end(), &r), ropes.end());
}

void PhysicsWorld::OnPhysicsStep(Scene& scene, float step) {
    if (!(step > 0.f))
        return;
    if (step != m->builder.lastStep) {
        m->builder.lastStep = step;
        for (PhysicsObject* po : m->records.bodies)
            m->builder.ApplySettings(*po->body);
    }
    m->dispatcher.step = m->pairs.BeginStep();
    m->Sync(&scene);
    for (Rope* r : m->records.ropes)
        r->Prepare(*this);
    const float h = step / static_cast<float>(m->substeps);
    for (int i = 0; i < m->substeps; ++i) {
        m->ApplyPending(i + 1 == m->substeps);
        m->dispatcher.tested.clear();
        m->dispatcher.boxTests.clear();
        m->dispatcher.gridHits.clear();
        m->dispatcher.searchGrid = i + 1 == m->substeps;
        m->world.stepSimulation(h, 0);
        m->outOfPlay.FlyParked(h);
        for (Rope* r : m->records.ropes)
            r->Tether();
    }
    // From here on, changes are for the next step's contact search.
    m->pairs.SimulationDone();
    m->WriteBack();
    for (Rope* r : m->records.ropes)
        r->ReadPoints();
    m->pairs.FindContacts(m->dispatcher);
    m->outOfPlay.ParkFallen();
    m->delivery.Deliver();
}

// ---- queries -------------------------------------------------------------------------------------

namespace {
struct ClosestHit final : btCollisionWorld::ClosestRayResultCallback {
    int mask;
    Vec3 origin;
    Collider* collider = nullptr;
    ClosestHit(const btVector3& from, const btVector3& to, int layerMask, Vec3 o)
        : ClosestRayResultCallback(from, to), mask(layerMask), origin(o) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const PhysicsObject* po = ObjectOf(o);
        return po && HasShape(*po);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        const PhysicsObject* po = ObjectOf(r.m_collisionObject);
        int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = po ? po->ColliderAt(child) : nullptr;
        if (!c || !Layers::InMask(c->Layer(), mask) || c->ContainsPoint(origin))
            return m_closestHitFraction;
        collider = c;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
    }
};
} // namespace

bool PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, float maxDistance, int layerMask, RaycastHit& hit) {
    hit = {};
    if (!origin.IsFinite() || !direction.IsFinite() || std::isnan(maxDistance)) {
        LogError("PhysicsWorld: raycast refused an origin, direction or distance that is not finite");
        return false;
    }
    Vec3 d = direction.Normalized();
    if (d == Vec3{} || !(maxDistance > 0.f))
        return false;
    maxDistance = std::min(maxDistance, 1e6f);
    m->Sync(nullptr);
    btVector3 from = ToBt(origin), to = ToBt(origin + d * maxDistance);
    ClosestHit cb(from, to, layerMask, origin);
    m->world.rayTest(from, to, cb);
    // The boxes of the trigger grid are not in Bullet's world: a nearer one of them is the hit.
    btScalar fraction = cb.hasHit() && cb.collider ? cb.m_closestHitFraction : btScalar(1);
    btVector3 gridNormal;
    const PhysicsObject* inGrid =
        m->grid.Raycast(from, to, fraction, gridNormal, [&](const PhysicsObject& po) {
            return po.collider && Layers::InMask(po.collider->Layer(), layerMask) &&
                   !po.collider->ContainsPoint(origin);
        });
    if (inGrid) {
        hit.collider = inGrid->collider;
        hit.rigidBody = inGrid->collider->AttachedRigidBody();
        hit.point = FromBt(from.lerp(to, fraction));
        hit.normal = FromBt(gridNormal).Normalized();
        hit.distance = fraction * maxDistance;
        return true;
    }
    if (!cb.hasHit() || !cb.collider)
        return false;
    hit.collider = cb.collider;
    hit.rigidBody = cb.collider->AttachedRigidBody();
    hit.point = FromBt(cb.m_hitPointWorld);
    hit.normal = FromBt(cb.m_hitNormalWorld).Normalized();
    hit.distance = cb.m_closestHitFraction * maxDistance;
    return true;
}

bool PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, float maxDistance, int layerMask) {
    RaycastHit hit;
    return Raycast(origin, direction, maxDistance, layerMask, hit);
}

} // namespace engine
