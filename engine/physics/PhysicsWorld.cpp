#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rope.h"
#include "engine/physics/SharedShapes.h"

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
    world.setGravity(ToBt(gravity));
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

void PhysicsWorld::Impl::Add(PhysicsObject& po) {
    if (po.listIndex >= 0 || !po.object)
        return;
    po.listIndex = static_cast<int>(objects.size());
    objects.push_back(&po);
    if (auto* rb = AsBody(po.object))
        world.addRigidBody(rb, 1, -1);
    else
        world.addCollisionObject(po.object, 1, -1);
    po.object->activate(true);
    Changed(po);
}

void PhysicsWorld::Impl::Remove(PhysicsObject& po) {
    if (po.listIndex < 0)
        return;
    Note(po);
    size_t i = static_cast<size_t>(po.listIndex);
    objects[i] = objects.back();
    objects[i]->listIndex = static_cast<int>(i);
    objects.pop_back();
    po.listIndex = -1;
    if (Unlink(po))
        return; // parked: not in Bullet's world
    if (auto* rb = AsBody(po.object))
        world.removeRigidBody(rb);
    else
        world.removeCollisionObject(po.object);
}

void PhysicsWorld::Impl::MarkDirty(PhysicsObject& po) {
    if (po.dirtyIndex >= 0)
        return;
    po.dirtyIndex = static_cast<int>(dirty.size());
    dirty.push_back(&po);
}

void PhysicsWorld::Impl::Unmark(PhysicsObject& po) {
    if (po.dirtyIndex < 0)
        return;
    size_t i = static_cast<size_t>(po.dirtyIndex);
    dirty[i] = dirty.back();
    dirty[i]->dirtyIndex = static_cast<int>(i);
    dirty.pop_back();
    po.dirtyIndex = -1;
}

// Forgets the object; its Bullet object leaves the world with the others released before the next step
// (no step or query runs in between).
void PhysicsWorld::Impl::Release(PhysicsObject& po) {
    Unmark(po);
    Note(po);
    if (po.listIndex >= 0 && po.parkedIndex >= 0)
        Remove(po); // parked: not in Bullet's world, so it goes at once
    if (po.listIndex >= 0) {
        const size_t i = static_cast<size_t>(po.listIndex);
        objects[i] = objects.back();
        objects[i]->listIndex = static_cast<int>(i);
        objects.pop_back();
        po.object->setUserPointer(nullptr);
        leaving.push_back(po.object);
        leavingShapes.push_back(po.shape);
    } else {
        delete po.object;
        DestroyShape(po.shape);
    }
    const uint32_t generation = po.generation;
    po = PhysicsObject{};
    po.generation = generation;
}

void PhysicsWorld::Impl::RemoveLeaving() {
    if (leaving.empty())
        return;
    world.RemoveBatch(leaving, pairCache);
    for (btCollisionObject* o : leaving)
        delete o;
    for (btCollisionShape* sh : leavingShapes)
        DestroyShape(sh);
    leaving.clear();
    leavingShapes.clear();
    if (leaving.capacity() > 4096) {
        std::vector<btCollisionObject*>().swap(leaving);
        std::vector<btCollisionShape*>().swap(leavingShapes);
    }
}

// Takes a parked object off the parked list; false when it was not parked.
bool PhysicsWorld::Impl::Unlink(PhysicsObject& po) {
    if (po.parkedIndex < 0)
        return false;
    const size_t i = static_cast<size_t>(po.parkedIndex);
    parked[i] = parked.back();
    parked[i]->parkedIndex = static_cast<int>(i);
    parked.pop_back();
    po.parkedIndex = -1;
    return true;
}

void PhysicsWorld::Impl::Park(std::vector<PhysicsObject*>& list) {
    if (list.empty())
        return;
    std::vector<btCollisionObject*> batch;
    for (PhysicsObject* po : list) {
        po->parkedIndex = static_cast<int>(parked.size());
        parked.push_back(po);
        batch.push_back(po->object);
    }
    list.clear();
    world.RemoveBatch(batch, pairCache);
    auto isParked = [this](const Ref<Collider>& ref) {
        const Collider* c = ref.Get();
        const ColliderRecord* r = c ? Registration(*c) : nullptr;
        const PhysicsObject* po = r ? ObjectHolding(*r) : nullptr;
        return po && po->parkedIndex >= 0;
    };
    for (size_t i = pairs.size(); i-- > 0;)
        if (isParked(pairs[i].a) || isParked(pairs[i].b))
            ErasePair(i);
}

// A parked object that is switched, rebuilt or moved back above the out-of-play height comes back into
// the simulation.
void PhysicsWorld::Impl::Unpark(PhysicsObject& po) {
    if (!Unlink(po))
        return;
    if (auto* rb = AsBody(po.object)) {
        rb->clearForces();
        world.addRigidBody(rb, 1, -1);
    } else {
        world.addCollisionObject(po.object, 1, -1);
    }
    po.object->activate(true);
    Changed(po);
}

// Parked bodies fly on under their gravity and damping, touching nothing: what they would do in the
// simulation with nothing left below them.
void PhysicsWorld::Impl::FlyParked(float h) {
    for (PhysicsObject* po : parked) {
        auto* rb = AsBody(po->object);
        if (!rb || rb->isStaticOrKinematicObject())
            continue; // follows its transform
        btVector3 v = (rb->getLinearVelocity() + rb->getGravity() * h) * rb->getLinearFactor();
        btVector3 w = rb->getAngularVelocity() * rb->getAngularFactor();
        v *= btPow(btScalar(1) - rb->getLinearDamping(), h);
        w *= btPow(btScalar(1) - rb->getAngularDamping(), h);
        btTransform next;
        btTransformUtil::integrateTransform(rb->getWorldTransform(), v, w, h, next);
        rb->setLinearVelocity(v);
        rb->setAngularVelocity(w);
        rb->setWorldTransform(next);
        rb->setInterpolationWorldTransform(next);
        rb->clearForces();
    }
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
        const PhysicsObject* po = b ? Record(b->m_Handle) : nullptr;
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

void PhysicsWorld::Impl::Sync() {
    RemoveLeaving();
    Flush();
    if (Layers::MatrixVersion() != matrixVersion) {
        matrixVersion = Layers::MatrixVersion();
        auto all = objects;
        for (PhysicsObject* po : all) {
            Remove(*po);
            Add(*po);
        }
    }
    std::vector<PhysicsObject*> refilter;
    for (size_t i = 0; i < objects.size(); ++i) {
        PhysicsObject& po = *objects[i];
        const Transform& t = *po.transform;
        if (t.Owner().Layer() != po.layer)
            refilter.push_back(&po);
        if (t.Version() == po.syncedVersion)
            continue;
        const bool isBody = IsBodyObject(po);
        Vec3 scale = po.collider ? po.collider->AbsoluteScale() : Abs(t.LossyScale());
        if (scale != po.builtScale) {
            MarkDirty(po);
            continue;
        }
        btTransform wt = isBody ? ToBt(t.Position(), t.Rotation()) * ToBt(po.offsetPos, po.offsetRot)
                                : ShapeWorld(*po.collider);
        // Below the out-of-play height an object is only placed (a parked body flies on from there); one
        // that cannot move by itself leaves the simulation there (a sunk segment), and one moved back up
        // returns.
        if (po.parkedIndex >= 0 || std::isfinite(outOfPlayHeight)) {
            btVector3 lo, hi;
            po.object->getCollisionShape()->getAabb(wt, lo, hi);
            const bool below = std::isfinite(outOfPlayHeight) && hi.y() < outOfPlayHeight;
            const bool follows = !isBody || po.body->IsKinematic();
            if (below && (po.parkedIndex >= 0 || follows)) {
                po.object->setWorldTransform(wt);
                if (auto* rb = AsBody(po.object))
                    rb->setInterpolationWorldTransform(wt);
                po.syncedVersion = t.Version();
                if (po.parkedIndex < 0)
                    sunk.push_back(&po);
                continue;
            }
            Unpark(po);
        }
        const btTransform previous = po.object->getWorldTransform();
        po.object->setWorldTransform(wt);
        // A teleported dynamic body keeps its velocity; a kinematic one gets the velocity of its move. A
        // kinematic body with only trigger colliders is a plain collision object, not a Bullet rigid body.
        if (isBody && !po.body->IsKinematic())
            if (btRigidBody* rb = AsBody(po.object))
                rb->setInterpolationWorldTransform(wt);
        po.object->activate(true);
        Moved(po, previous, wt);
        world.updateSingleAabb(po.object);
        po.syncedVersion = t.Version();
    }
    for (PhysicsObject* po : refilter) {
        po->layer = static_cast<uint8_t>(po->transform->Owner().Layer());
        Remove(*po);
        Add(*po);
    }
    Park(sunk);
    Flush();
    RemoveLeaving(); // what the builds released
}

void PhysicsWorld::Impl::WriteBack() {
    for (PhysicsObject* body : bodies) {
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
            po.object->getBroadphaseHandle()->m_aabbMax.y() < outOfPlayHeight)
            toPark.push_back(&po);
    }
}

PhysicsWorld::Impl::~Impl() {
    RemoveLeaving();
}

// The objects found below the out-of-play height leave Bullet's world, and their contacts end without a
// notification, as for a deactivated collider. Runs after the contact search, which reads their pairs.
void PhysicsWorld::Impl::ParkFallen() {
    Park(toPark);
}

// ---- the system ----------------------------------------------------------------------------------

PhysicsWorld& PhysicsWorld::Of(Scene& scene) {
    return scene.RequireSystem<PhysicsWorld>("physics world");
}

PhysicsWorld::PhysicsWorld() : m(std::make_unique<Impl>()) {}

PhysicsWorld::~PhysicsWorld() {
    for (Rope* r : m->ropes) {
        r->Teardown();
        r->m_World = nullptr;
    }
    m->ropes.clear();
    // Normally every component has left before the world goes; whatever remains forgets its handle here.
    for (uint32_t i = 0; i < m->colliders.size(); ++i)
        if (Collider* c = m->colliders[i].collider)
            c->m_Handle = {};
    for (PhysicsObject* po : m->bodies)
        po->body->m_Handle = {};
    std::vector<PhysicsObject*> all = m->objects;
    all.insert(all.end(), m->dirty.begin(), m->dirty.end());
    for (PhysicsObject* po : all)
        m->Release(*po);
}

Vec3 PhysicsWorld::Gravity() const {
    return m->gravity;
}

void PhysicsWorld::SetGravity(Vec3 g) {
    if (!g.IsFinite()) {
        LogError("PhysicsWorld: refused a gravity that is not finite");
        return;
    }
    m->gravity = g;
    m->world.setGravity(ToBt(g));
    for (PhysicsObject* po : m->bodies)
        m->ApplySettings(*po->body);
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
    return m->objects.size() - m->parked.size();
}
size_t PhysicsWorld::OutOfPlayCount() const {
    return m->parked.size();
}
float PhysicsWorld::OutOfPlayHeight() const {
    return m->outOfPlayHeight;
}
void PhysicsWorld::SetOutOfPlayHeight(float height) {
    if (std::isnan(height)) {
        LogError("PhysicsWorld: refused an out-of-play height that is not a number");
        return;
    }
    m->outOfPlayHeight = height;
}
size_t PhysicsWorld::TouchingPairCount() const {
    return m->pairs.size();
}
float PhysicsWorld::LastStep() const {
    return m->lastStep;
}
btRigidBody* PhysicsWorld::BulletBody(PhysicsId id) const {
    const PhysicsObject* po = m->Record(id);
    return po ? AsBody(po->object) : nullptr;
}
RigidBody* PhysicsWorld::AttachedBody(ColliderId id) const {
    const ColliderRecord* r = m->colliders.Find(id);
    return r ? r->body : nullptr;
}
btDiscreteDynamicsWorld& PhysicsWorld::Bullet() {
    return m->world;
}

void PhysicsWorld::Defer(std::function<void()> op) {
    if (m->locked)
        m->deferred.push_back(std::move(op));
    else
        op();
}

void PhysicsWorld::Register(Collider& c) {
    Defer([this, &c] { m->DoRegister(c); });
}
void PhysicsWorld::Unregister(Collider& c) {
    Defer([this, &c] { m->DoUnregister(c); });
}
void PhysicsWorld::Rebuild(Collider& c) {
    Defer([this, &c] { m->DoRebuild(c); });
}
void PhysicsWorld::Register(RigidBody& b) {
    Defer([this, &b] { m->DoRegister(b); });
}
void PhysicsWorld::Unregister(RigidBody& b) {
    Defer([this, &b] { m->DoUnregister(b); });
}
void PhysicsWorld::Refresh(RigidBody& b) {
    Defer([this, &b] { m->DoRefresh(b); });
}
void PhysicsWorld::TriggerChanged(Collider& c) {
    Defer([this, &c] { m->DoTriggerChanged(c); });
}
void PhysicsWorld::AddPending(RigidBody& b, Vec3 impulse, Vec3 force, Vec3 angularImpulse) {
    m->AddPending(b, impulse, force, angularImpulse);
}
void PhysicsWorld::ClearPending(RigidBody& b) {
    m->ClearPending(b);
}
void PhysicsWorld::Register(Rope& r) {
    if (std::find(m->ropes.begin(), m->ropes.end(), &r) == m->ropes.end())
        m->ropes.push_back(&r);
    // Its bodies must be rigid bodies for its joints.
    for (RigidBody* b : {r.anchor.Get(), r.end.Get()})
        if (PhysicsObject* po = b ? m->Record(b->m_Handle) : nullptr; po && po->object && !AsBody(po->object))
            m->MarkDirty(*po);
}
void PhysicsWorld::Unregister(Rope& r) {
    r.Teardown();
    m->ropes.erase(std::remove(m->ropes.begin(), m->ropes.end(), &r), m->ropes.end());
}

void PhysicsWorld::OnPhysicsStep(Scene&, float step) {
    if (!(step > 0.f))
        return;
    if (step != m->lastStep) {
        m->lastStep = step;
        for (PhysicsObject* po : m->bodies)
            m->ApplySettings(*po->body);
    }
    ++m->stepIndex;
    m->upcoming = m->stepIndex;
    m->dispatcher.step = m->stepIndex;
    m->Sync();
    for (Rope* r : m->ropes)
        r->Prepare(*this);
    const float h = step / static_cast<float>(m->substeps);
    for (int i = 0; i < m->substeps; ++i) {
        m->ApplyPending(i + 1 == m->substeps);
        m->dispatcher.tested.clear();
        m->dispatcher.boxTests.clear();
        m->world.stepSimulation(h, 0);
        m->FlyParked(h);
        for (Rope* r : m->ropes)
            r->Tether();
    }
    // From here on, changes are for the next step's contact search.
    m->upcoming = m->stepIndex + 1;
    m->WriteBack();
    for (Rope* r : m->ropes)
        r->ReadPoints();
    m->FindContacts();
    m->ParkFallen();
    m->Deliver();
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
    m->Sync();
    btVector3 from = ToBt(origin), to = ToBt(origin + d * maxDistance);
    ClosestHit cb(from, to, layerMask, origin);
    m->world.rayTest(from, to, cb);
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
