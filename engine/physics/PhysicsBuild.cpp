// Building Bullet bodies and shapes from rigid bodies and colliders, and keeping them registered.
#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Rope.h"
#include "engine/physics/SharedShapes.h"

namespace engine {

using namespace hooks;

namespace {
constexpr float kPlaceholderRadius = 0.05f;

// Converts the engine's drag (velocity shrinks by 1 / (1 + drag * dt) per step) into Bullet's damping.
float DampingFor(float drag, float dt) {
    if (drag <= 0.f || dt <= 0.f)
        return 0.f;
    return std::clamp(1.f - std::pow(1.f + drag * dt, -1.f / dt), 0.f, 1.f);
}
} // namespace

RigidBody* PhysicsWorld::Impl::LiveBodyOn(const SceneObject& o) {
    for (auto& comp : o.Components())
        if (auto* rb = dynamic_cast<RigidBody*>(comp.get()); rb && rb->m_Handle)
            return rb;
    return nullptr;
}

RigidBody* PhysicsWorld::Impl::NearestBody(const Collider& c) {
    for (const Transform* t = &c.GetTransform(); t; t = t->Parent())
        if (RigidBody* rb = LiveBodyOn(t->Owner()))
            return rb;
    return nullptr;
}

// Installs a freshly built shape: swapped in place when Bullet's pair algorithms stay valid (a convex
// shape of the same kind), otherwise by taking the object out of the world and back in.
void PhysicsWorld::Impl::InstallShape(PhysicsObject& po, btCollisionShape* shape) {
    btCollisionShape* old = po.shape;
    const bool inPlace = po.listIndex >= 0 && old && shape && old->isConvex() && shape->isConvex() &&
                         old->getShapeType() == shape->getShapeType();
    if (!inPlace)
        Remove(po);
    po.shape = shape;
    if (po.object)
        po.object->setCollisionShape(shape);
    DestroyShape(old);
}

// A collider's own object: static, or a trigger riding on `ridingOn` (a body whose other colliders are
// solid).
void PhysicsWorld::Impl::PrepareOwn(ColliderRecord& r, RigidBody* ridingOn) {
    if (!Record(r.own))
        r.own = records.New();
    PhysicsObject& po = *Record(r.own);
    po.collider = r.collider;
    po.body = ridingOn;
    po.transform = &r.collider->GetTransform();
    MarkDirty(po);
}

void PhysicsWorld::Impl::BuildOwn(PhysicsObject& po) {
    const Collider& c = *po.collider;
    Vec3 scale = c.AbsoluteScale();
    btCollisionShape* shape = Shared(c.CreateShape(scale, false));
    InstallShape(po, shape);
    po.builtScale = scale;
    po.children.reset();
    po.layer = static_cast<uint8_t>(c.Owner()->Layer());
    po.ownsResponse = !c.IsTrigger();
    if (!po.shape) { // nothing to collide with (an empty mesh)
        Remove(po);
        return;
    }
    if (!po.object) {
        po.object = new btCollisionObject();
        po.object->setCollisionShape(po.shape);
    }
    int flags = po.body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (c.IsTrigger())
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    po.object->setCollisionFlags(flags);
    if (po.body)
        po.object->setActivationState(DISABLE_DEACTIVATION);
    po.object->setWorldTransform(ShapeWorld(c));
    po.object->setUserPointer(&po);
    po.syncedVersion = c.GetTransform().Version();
    if (po.listIndex >= 0)
        world.updateSingleAabb(po.object);
    else
        Add(po);
    po.object->activate(true);
    Changed(po);
}

void PhysicsWorld::Impl::ReleaseOwn(ColliderRecord& r) {
    PhysicsObject* po = Record(r.own);
    if (!po)
        return;
    Release(*po);
    records.Free(r.own);
}

void PhysicsWorld::Impl::BuildBody(PhysicsObject& po) {
    RigidBody& b = *po.body;
    Unpark(po);
    auto* rb = AsBody(po.object);
    // A body that was simulated keeps its motion; one that was kinematic starts from what was set on it.
    const bool simulated = rb && !rb->isStaticOrKinematicObject();
    Vec3 keepVelocity = simulated ? FromBt(rb->getLinearVelocity()) : b.m_Velocity;
    Vec3 keepAngular = simulated ? FromBt(rb->getAngularVelocity()) : b.m_AngularVelocity;

    bool anySolid = false, anyTrigger = false;
    ForEachCollider(
        po, [&](const ColliderRecord& r) { (r.collider->IsTrigger() ? anyTrigger : anySolid) = true; });
    const bool mixed = anySolid && anyTrigger;
    std::vector<Collider*> inShape;
    ForEachCollider(po, [&](ColliderRecord& r) {
        Collider* c = r.collider;
        if (mixed && c->IsTrigger()) {
            PrepareOwn(r, &b);
            PhysicsObject& own = *Record(r.own);
            BuildOwn(own);
            Unmark(own);
        } else {
            ReleaseOwn(r);
            inShape.push_back(c);
        }
    });

    const bool dynamic = !b.IsKinematic();
    const Transform& t = b.GetTransform();
    const Vec3 p = t.Position();
    const Quat r = t.Rotation();
    const Quat rInv = r.Inverse();
    po.offsetPos = {};
    po.offsetRot = Quat::Identity();
    po.builtScale = Abs(t.LossyScale());
    po.collider = nullptr;
    po.children.reset();
    btCollisionShape* shape = nullptr;
    if (inShape.size() == 1) {
        Collider& c = *inShape[0];
        Vec3 scale = c.AbsoluteScale();
        if ((shape = Shared(c.CreateShape(scale, dynamic)))) {
            po.collider = &c;
            po.builtScale = scale;
            po.offsetPos = rInv * (c.GetTransform().TransformPoint(c.Center()) - p);
            po.offsetRot = (rInv * c.GetTransform().Rotation()).Normalized();
        }
    }
    if (!shape && !inShape.empty()) {
        auto* compound = new btCompoundShape(inShape.size() > 8);
        auto children = std::make_unique<std::vector<Collider*>>();
        for (Collider* c : inShape) {
            btCollisionShape* s = c->CreateShape(c->AbsoluteScale(), dynamic);
            if (!s)
                continue;
            Vec3 lp = rInv * (c->GetTransform().TransformPoint(c->Center()) - p);
            Quat lr = (rInv * c->GetTransform().Rotation()).Normalized();
            compound->addChildShape(ToBt(lp, lr), s);
            children->push_back(c);
        }
        if (children->empty()) {
            delete compound;
        } else {
            shape = compound;
            po.children = std::move(children);
        }
    }
    // A body without colliders still moves; a small placeholder sphere gives it inertia and never
    // collides.
    if (!shape)
        shape = new btSphereShape(kPlaceholderRadius);
    InstallShape(po, shape);
    po.ownsResponse = !HasShape(po) || anySolid;
    po.body = &b;
    po.transform = &t;
    po.layer = static_cast<uint8_t>(b.Owner()->Layer());

    btTransform world0 = ToBt(p, r) * ToBt(po.offsetPos, po.offsetRot);
    // A kinematic body of triggers alone (a cube not yet released, a probe) pushes nothing, so it needs
    // no mass, velocity or solver state: a plain collision object, half the size, stands for it.
    const bool plain = WantsPlain(b);
    if (po.object && plain != !AsBody(po.object)) {
        Retire(po);
        rb = nullptr;
    }
    if (plain) {
        if (!po.object)
            po.object = new btCollisionObject();
        po.object->setCollisionShape(po.shape);
        po.object->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT |
                                     btCollisionObject::CF_NO_CONTACT_RESPONSE);
        po.object->setWorldTransform(world0);
        po.object->setInterpolationWorldTransform(world0);
        po.object->setUserPointer(&po);
        po.syncedVersion = t.Version();
        if (po.listIndex >= 0)
            world.updateSingleAabb(po.object);
        else
            Add(po);
        Changed(po);
        return;
    }
    if (!rb) {
        btRigidBody::btRigidBodyConstructionInfo info(0.f, nullptr, po.shape, btVector3(0, 0, 0));
        info.m_startWorldTransform = world0;
        rb = new btRigidBody(info);
        po.object = rb;
    }
    rb->setWorldTransform(world0);
    rb->setInterpolationWorldTransform(world0);
    rb->setUserPointer(&po);
    po.syncedVersion = t.Version();
    ApplySettings(b);
    if (dynamic) {
        rb->setLinearVelocity(ToBt(Vec3::Scale(keepVelocity, LinearFactor(b))));
        rb->setAngularVelocity(ToBt(Vec3::Scale(keepAngular, AngularFactor(b))));
    }
    if (po.listIndex >= 0)
        world.updateSingleAabb(rb);
    else
        Add(po);
}

bool PhysicsWorld::Impl::WantsPlain(const RigidBody& b) const {
    const PhysicsObject& po = BodyRecord(b);
    if (!b.IsKinematic() || po.ownsResponse || !HasShape(po))
        return false;
    for (const Rope* r : ropes)
        if (r->anchor.Get() == &b || r->end.Get() == &b)
            return false; // a rope joint needs a rigid body
    return true;
}

// Takes the object's Bullet object out (with the others that leave before the next step) so that another
// kind of object can take its place; the shape stays.
void PhysicsWorld::Impl::Retire(PhysicsObject& po) {
    Note(po);
    if (po.listIndex >= 0 && po.parkedIndex < 0) {
        const size_t i = static_cast<size_t>(po.listIndex);
        objects[i] = objects.back();
        objects[i]->listIndex = static_cast<int>(i);
        objects.pop_back();
        po.listIndex = -1;
        po.object->setUserPointer(nullptr);
        leaving.push_back(po.object);
        leavingShapes.push_back(nullptr);
    } else {
        Remove(po); // parked, or not listed: not in Bullet's world
        delete po.object;
    }
    po.object = nullptr;
}

void PhysicsWorld::Impl::Flush() {
    if (dirty.empty())
        return;
    while (!dirty.empty()) {
        PhysicsObject* po = dirty.back();
        Unmark(*po);
        if (IsBodyObject(*po))
            BuildBody(*po);
        else if (po->collider)
            BuildOwn(*po);
    }
    if (dirty.capacity() > 4096)
        std::vector<PhysicsObject*>().swap(dirty);
}

Vec3 PhysicsWorld::Impl::LinearFactor(const RigidBody& b) {
    return {b.FreezePosition(0) ? 0.f : 1.f, b.FreezePosition(1) ? 0.f : 1.f,
            b.FreezePosition(2) ? 0.f : 1.f};
}

Vec3 PhysicsWorld::Impl::AngularFactor(const RigidBody& b) {
    return {b.FreezeRotation(0) ? 0.f : 1.f, b.FreezeRotation(1) ? 0.f : 1.f,
            b.FreezeRotation(2) ? 0.f : 1.f};
}

// Pushes the body's settings into its Bullet body without touching its membership of the world.
void PhysicsWorld::Impl::ApplySettings(RigidBody& b) {
    auto* rb = AsBody(BodyRecord(b).object);
    if (!rb)
        return;
    PhysicsObject& po = BodyRecord(b);
    Unpark(po);
    const bool wasKinematic = rb->isKinematicObject();
    if (b.IsKinematic()) {
        rb->setMassProps(0.f, btVector3(0, 0, 0));
        rb->setLinearVelocity(btVector3(0, 0, 0));
        rb->setAngularVelocity(btVector3(0, 0, 0));
        rb->setInterpolationWorldTransform(rb->getWorldTransform());
    } else {
        btVector3 inertia(0, 0, 0);
        po.shape->calculateLocalInertia(b.Mass(), inertia);
        rb->setMassProps(b.Mass(), inertia);
        if (wasKinematic) {
            rb->setLinearVelocity(ToBt(Vec3::Scale(b.m_Velocity, LinearFactor(b))));
            rb->setAngularVelocity(ToBt(Vec3::Scale(b.m_AngularVelocity, AngularFactor(b))));
        }
    }
    // setMassProps marks massless bodies static; the flags are set after it.
    int flags = rb->getCollisionFlags() &
                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                  btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (b.IsKinematic())
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    if (!po.ownsResponse)
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    rb->setCollisionFlags(flags);
    rb->updateInertiaTensor();
    rb->setFlags(rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    rb->setGravity(b.UseGravity() ? ToBt(gravity) : btVector3(0, 0, 0));
    rb->setDamping(DampingFor(b.Drag(), lastStep), DampingFor(b.AngularDrag(), lastStep));
    rb->setLinearFactor(ToBt(LinearFactor(b)));
    rb->setAngularFactor(ToBt(AngularFactor(b)));
    rb->setSleepingThresholds(0.1f, 0.1f);
    if (!b.IsKinematic() && HasShape(po)) {
        btVector3 centre;
        btScalar radius;
        po.shape->getBoundingSphere(centre, radius);
        // Continuous collision for bodies the size of the ball and up; sweeping hundreds of flying debris
        // cubes every step costs more than their rare tunnelling is worth.
        constexpr btScalar kSweptMinRadius = 0.12f;
        rb->setCcdMotionThreshold(radius >= kSweptMinRadius ? radius * 0.5f : 0.f);
        rb->setCcdSweptSphereRadius(radius * 0.4f);
    } else {
        rb->setCcdMotionThreshold(0.f);
    }
    rb->forceActivationState(ACTIVE_TAG);
    rb->activate(true);
    Changed(po);
}

bool PhysicsWorld::Impl::HasMesh(const PhysicsObject& body) const {
    bool mesh = false;
    ForEachCollider(body, [&](const ColliderRecord& r) { mesh = mesh || r.collider->CreatesConcaveShape(); });
    return mesh;
}

// A body's colliders: the first one's `prev` names the last one, every other `prev` the one before.
void PhysicsWorld::Impl::AddToBody(PhysicsObject& body, ColliderRecord& r) {
    r.next = kNoCollider;
    if (body.firstCollider == kNoCollider) {
        r.prev = r.index;
        body.firstCollider = r.index;
        return;
    }
    ColliderRecord& first = colliders[body.firstCollider];
    r.prev = first.prev;
    colliders[first.prev].next = r.index;
    first.prev = r.index;
}

void PhysicsWorld::Impl::TakeFromBody(PhysicsObject& body, ColliderRecord& r) {
    if (r.index == body.firstCollider)
        body.firstCollider = r.next;
    else
        colliders[r.prev].next = r.next;
    if (r.next != kNoCollider)
        colliders[r.next].prev = r.prev; // also when it was the first: the new first names the last
    else if (body.firstCollider != kNoCollider)
        colliders[body.firstCollider].prev = r.prev; // it was the last
    r.next = r.prev = kNoCollider;
}

void PhysicsWorld::Impl::DoRegister(Collider& c) {
    if (c.m_Handle || !c.IsActiveAndEnabled())
        return;
    const ColliderId id = colliders.New();
    ColliderRecord& r = *colliders.Find(id);
    r.index = id.index;
    r.collider = &c;
    r.serial = nextSerial++;
    c.m_Handle = id;
    RigidBody* b = NearestBody(c);
    r.body = b;
    if (b) {
        AddToBody(BodyRecord(*b), r);
        MarkDirty(BodyRecord(*b));
    } else {
        PrepareOwn(r, nullptr);
    }
}

// Takes a collider off its body: the body's shape still names it until it is rebuilt, so it is forgotten
// there now.
void PhysicsWorld::Impl::Detach(ColliderRecord& r) {
    RigidBody* b = r.body;
    if (!b)
        return;
    Collider* c = r.collider;
    PhysicsObject& po = BodyRecord(*b);
    TakeFromBody(po, r);
    r.body = nullptr;
    if (po.collider == c)
        po.collider = nullptr;
    if (po.children)
        std::replace(po.children->begin(), po.children->end(), c, static_cast<Collider*>(nullptr));
    MarkDirty(po);
}

void PhysicsWorld::Impl::DoUnregister(Collider& c) {
    ColliderRecord* r = Registration(c);
    if (!r)
        return;
    // Its pairs end silently at the next sweep.
    for (uint32_t at = r->firstPair; at < pairs.size(); at = NextOf(pairs[at], *r))
        orphanKeys.push_back(pairs[at].Key());
    ReleaseOwn(*r);
    Detach(*r);
    colliders.Free(c.m_Handle);
}

void PhysicsWorld::Impl::DoRebuild(Collider& c) {
    const ColliderRecord* r = Registration(c);
    if (!r)
        return;
    if (r->body)
        MarkDirty(BodyRecord(*r->body));
    else if (PhysicsObject* own = Record(r->own))
        MarkDirty(*own);
}

void PhysicsWorld::Impl::DoTriggerChanged(Collider& c) {
    const ColliderRecord* r = Registration(c);
    if (!r)
        return;
    PhysicsObject* po = ObjectHolding(*r);
    // A collider that makes its object alone only changes how Bullet responds; anything else is rebuilt.
    const bool alone = po && po->collider == &c && po->dirtyIndex < 0 && po->object &&
                       (!r->body || (IsBodyObject(*po) && colliders[po->firstCollider].next == kNoCollider));
    if (!alone) {
        if (r->body)
            MarkDirty(BodyRecord(*r->body));
        else if (po)
            MarkDirty(*po);
        return;
    }
    po->ownsResponse = !c.IsTrigger();
    int flags = po->object->getCollisionFlags() & ~btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (c.IsTrigger())
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    po->object->setCollisionFlags(flags);
    po->object->activate(true);
    Changed(*po);
    if (IsBodyObject(*po) && WantsPlain(*po->body) != !AsBody(po->object))
        MarkDirty(*po); // a kinematic body that became solid needs a rigid body, and back
}

void PhysicsWorld::Impl::DoRefresh(RigidBody& b) {
    if (!b.m_Handle)
        return;
    PhysicsObject& po = BodyRecord(b);
    // Mesh colliders change shape between kinematic (concave) and dynamic (convex): rebuild those.
    if (!po.object || po.dirtyIndex >= 0 || HasMesh(po) || WantsPlain(b) != !AsBody(po.object))
        MarkDirty(po);
    else
        ApplySettings(b);
}

void PhysicsWorld::Impl::DoRegister(RigidBody& b) {
    if (b.m_Handle || !b.IsActiveAndEnabled())
        return;
    b.m_Handle = records.New();
    PhysicsObject& po = BodyRecord(b);
    po.body = &b;
    po.transform = &b.GetTransform();
    po.bodyIndex = static_cast<int>(bodies.size());
    bodies.push_back(&po);
    // Colliders below this body that have no nearer body now move with it.
    b.Owner()->ForEachInTree(
        [&](SceneObject& o) {
            for (auto& comp : o.Components()) {
                auto* c = dynamic_cast<Collider*>(comp.get());
                ColliderRecord* r = c ? Registration(*c) : nullptr;
                if (!r || r->body == &b || NearestBody(*c) != &b)
                    continue;
                Detach(*r);
                ReleaseOwn(*r);
                r->body = &b;
                AddToBody(po, *r);
            }
        },
        false);
    MarkDirty(po);
}

void PhysicsWorld::Impl::DoUnregister(RigidBody& b) {
    if (!b.m_Handle)
        return;
    for (Rope* r : ropes)
        r->ForgetBody(b);
    PhysicsObject& po = BodyRecord(b);
    const size_t i = static_cast<size_t>(po.bodyIndex);
    bodies[i] = bodies.back();
    bodies[i]->bodyIndex = static_cast<int>(i);
    bodies.pop_back();
    // Its colliders leave with their list, which the release of the record would lose.
    uint32_t next = po.firstCollider;
    po.firstCollider = kNoCollider;
    Release(po);
    records.Free(b.m_Handle);
    if (b.m_Queued)
        ClearPending(b);
    while (next != kNoCollider) {
        ColliderRecord& r = colliders[next];
        next = r.next;
        r.next = r.prev = kNoCollider;
        ReleaseOwn(r);
        r.body = NearestBody(*r.collider);
        if (!r.body) {
            PrepareOwn(r, nullptr);
        } else {
            AddToBody(BodyRecord(*r.body), r);
            MarkDirty(BodyRecord(*r.body));
        }
    }
}

} // namespace engine
