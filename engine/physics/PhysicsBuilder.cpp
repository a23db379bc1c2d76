// Building Bullet objects and shapes from rigid bodies and colliders, keeping their registration, and their
// membership of Bullet's world.
#include "engine/physics/PhysicsBuilder.h"

#include <algorithm>
#include <cmath>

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

namespace {
// The objects whose components hear a collider object's trigger notifications: the collider's and its
// body's (a compound's parts each have their own).
const SceneObject* ListenerObject(const PhysicsObject& po, int which) {
    if (which == 0)
        return po.collider ? po.collider->Owner() : nullptr;
    const SceneObject* body = po.body ? po.body->Owner() : nullptr;
    return body != ListenerObject(po, 0) ? body : nullptr;
}

bool HearsTriggers(const PhysicsObject& po) {
    if (po.children || !po.collider)
        return true;
    for (int which = 0; which < 2; ++which)
        if (const SceneObject* o = ListenerObject(po, which))
            for (auto& comp : o->Components())
                if (comp->Type().hooks & kHookTrigger)
                    return true;
    return false;
}
} // namespace

uint32_t PhysicsBuilder::ListenerStamp(const PhysicsObject& po) {
    uint32_t n = 0;
    for (int which = 0; which < 2; ++which)
        if (const SceneObject* o = ListenerObject(po, which))
            n += static_cast<uint32_t>(o->Components().size());
    return n;
}

void PhysicsBuilder::Reoffer(PhysicsObject& po) {
    if (po.listIndex < 0 || !po.joinedDeaf)
        return;
    if (HearsTriggers(po) || (po.joinedTriggerOnly && po.ownsResponse)) {
        Remove(po);
        Add(po);
    } else {
        po.listenerStamp = ListenerStamp(po);
    }
}

void PhysicsBuilder::Add(PhysicsObject& po) {
    if (po.listIndex >= 0 || !po.object)
        return;
    po.hearsTriggers = HearsTriggers(po);
    po.joinedDeaf = !po.hearsTriggers;
    po.joinedTriggerOnly = !po.ownsResponse;
    po.listenerStamp = ListenerStamp(po);
    JoinList(m_Listed, &PhysicsObject::listIndex, po);
    po.object->activate(true);
    m_Pairs.Changed(po);
    if (TriggerGrid::Suits(po)) {
        m_Grid.Insert(po);
        return;
    }
    if (auto* rb = AsBody(po.object))
        m_World.addRigidBody(rb, 1, -1);
    else
        m_World.addCollisionObject(po.object, 1, -1);
    if (po.hearsTriggers)
        m_Grid.AddListener(po);
}

bool PhysicsBuilder::Unlist(PhysicsObject& po) {
    LeaveList(m_Listed, &PhysicsObject::listIndex, po);
    m_Grid.DropListener(po);
    if (!m_Grid.Holds(po))
        return false;
    m_Grid.Erase(po);
    return true;
}

void PhysicsBuilder::RefreshBounds(PhysicsObject& po) {
    if (m_Grid.Holds(po))
        m_Grid.Update(po);
    else
        m_World.updateSingleAabb(po.object);
}

void PhysicsBuilder::Remove(PhysicsObject& po) {
    if (po.listIndex < 0)
        return;
    m_Pairs.Note(po);
    if (Unlist(po))
        return; // in the grid: not in Bullet's world
    if (m_OutOfPlay.Unlink(po))
        return; // parked: not in Bullet's world
    if (auto* rb = AsBody(po.object))
        m_World.removeRigidBody(rb);
    else
        m_World.removeCollisionObject(po.object);
}

void PhysicsBuilder::MarkDirty(PhysicsObject& po) {
    if (po.dirtyIndex < 0)
        JoinList(m_Dirty, &PhysicsObject::dirtyIndex, po);
}

void PhysicsBuilder::Unmark(PhysicsObject& po) {
    LeaveList(m_Dirty, &PhysicsObject::dirtyIndex, po);
}

// Forgets the object; its Bullet object leaves the world with the others released before the next step
// (no step or query runs in between).
void PhysicsBuilder::Release(PhysicsObject& po) {
    Unmark(po);
    m_Pairs.Note(po);
    if (po.listIndex >= 0 && po.parkedIndex >= 0)
        Remove(po); // parked: not in Bullet's world, so it goes at once
    if (po.listIndex >= 0 && !Unlist(po)) {
        po.object->setUserPointer(nullptr);
        m_Leaving.push_back(po.object);
        m_LeavingShapes.push_back(po.shape);
    } else {
        delete po.object;
        DestroyShape(po.shape);
    }
    const uint32_t generation = po.generation;
    po = PhysicsObject{};
    po.generation = generation;
}

void PhysicsBuilder::RemoveLeaving() {
    if (m_Leaving.empty())
        return;
    m_World.RemoveBatch(m_Leaving, m_PairCache);
    for (btCollisionObject* o : m_Leaving)
        delete o;
    for (btCollisionShape* sh : m_LeavingShapes)
        DestroyShape(sh);
    m_Leaving.clear();
    m_LeavingShapes.clear();
    if (m_Leaving.capacity() > 4096) {
        std::vector<btCollisionObject*>().swap(m_Leaving);
        std::vector<btCollisionShape*>().swap(m_LeavingShapes);
    }
}

RigidBody* PhysicsBuilder::LiveBodyOn(const SceneObject& o) {
    for (auto& comp : o.Components())
        if (auto* rb = ComponentAs<RigidBody>(comp.get()); rb && PhysicsRecords::IsRegistered(*rb))
            return rb;
    return nullptr;
}

RigidBody* PhysicsBuilder::NearestBody(const Collider& c) {
    for (const Transform* t = &c.GetTransform(); t; t = t->Parent())
        if (RigidBody* rb = LiveBodyOn(t->Owner()))
            return rb;
    return nullptr;
}

// Installs a freshly built shape: swapped in place when Bullet's pair algorithms stay valid (a convex
// shape of the same kind), otherwise by taking the object out of the world and back in.
void PhysicsBuilder::InstallShape(PhysicsObject& po, btCollisionShape* shape) {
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
void PhysicsBuilder::PrepareOwn(ColliderRecord& r, RigidBody* ridingOn) {
    if (!m_Records.Record(r.own))
        r.own = m_Records.objects.New();
    PhysicsObject& po = *m_Records.Record(r.own);
    po.collider = r.collider;
    po.body = ridingOn;
    po.transform = &r.collider->GetTransform();
    MarkDirty(po);
}

void PhysicsBuilder::BuildOwn(PhysicsObject& po) {
    const Collider& c = *po.collider;
    Vec3 scale = c.AbsoluteScale();
    btCollisionShape* shape = c.CreateSharedShape(scale, false);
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
        RefreshBounds(po);
    else
        Add(po);
    po.object->activate(true);
    m_Pairs.Changed(po);
    Reoffer(po);
}

void PhysicsBuilder::ReleaseOwn(ColliderRecord& r) {
    PhysicsObject* po = m_Records.Record(r.own);
    if (!po)
        return;
    Release(*po);
    m_Records.objects.Free(r.own);
}

// A body's shape and Bullet object, rebuilt from its colliders in phases: what motion it keeps, which of
// its colliders make its shape, the shape, then the Bullet object that carries it.
void PhysicsBuilder::BuildBody(PhysicsObject& po) {
    RigidBody& b = *po.body;
    const KeptMotion motion = KeepMotion(po);
    bool anySolid = false;
    const std::vector<Collider*> inShape = SortColliders(po, anySolid);
    BuildBodyShape(po, inShape);
    po.ownsResponse = !HasShape(po) || anySolid;
    po.body = &b;
    po.transform = &b.GetTransform();
    po.layer = static_cast<uint8_t>(b.Owner()->Layer());

    const Transform& t = b.GetTransform();
    const btTransform world0 = ToBt(t.Position(), t.Rotation()) * ToBt(po.offsetPos, po.offsetRot);
    // A kinematic body of triggers alone (a cube not yet released, a probe) pushes nothing, so it needs
    // no mass, velocity or solver state: a plain collision object, half the size, stands for it.
    const bool plain = WantsPlain(b);
    if (po.object && plain != !AsBody(po.object))
        Retire(po);
    if (plain)
        PlacePlain(po, world0);
    else
        PlaceRigid(po, world0, motion);
}

// A body that was simulated keeps its motion; one that was kinematic starts from what was set on it.
PhysicsBuilder::KeptMotion PhysicsBuilder::KeepMotion(PhysicsObject& po) {
    const RigidBody& b = *po.body;
    m_OutOfPlay.Unpark(po);
    const auto* rb = AsBody(po.object);
    const bool simulated = rb && !rb->isStaticOrKinematicObject();
    return {simulated ? FromBt(rb->getLinearVelocity()) : PhysicsRecords::VelocitySet(b),
            simulated ? FromBt(rb->getAngularVelocity()) : PhysicsRecords::AngularVelocitySet(b)};
}

// The colliders that make the body's shape. When solid colliders and triggers are mixed, each trigger gets
// an object of its own that rides on the body; otherwise all of them are in the shape.
std::vector<Collider*> PhysicsBuilder::SortColliders(PhysicsObject& po, bool& anySolid) {
    RigidBody& b = *po.body;
    bool anyTrigger = false;
    anySolid = false;
    m_Records.ForEachCollider(
        po, [&](const ColliderRecord& r) { (r.collider->IsTrigger() ? anyTrigger : anySolid) = true; });
    const bool mixed = anySolid && anyTrigger;
    std::vector<Collider*> inShape;
    m_Records.ForEachCollider(po, [&](ColliderRecord& r) {
        Collider* c = r.collider;
        if (mixed && c->IsTrigger()) {
            PrepareOwn(r, &b);
            PhysicsObject& own = *m_Records.Record(r.own);
            BuildOwn(own);
            Unmark(own);
        } else {
            ReleaseOwn(r);
            inShape.push_back(c);
        }
    });
    return inShape;
}

// The body's shape: its one collider's (placed by the body's offset), a compound of several, or a
// placeholder for a body without colliders.
void PhysicsBuilder::BuildBodyShape(PhysicsObject& po, const std::vector<Collider*>& inShape) {
    const RigidBody& b = *po.body;
    const bool dynamic = !b.IsKinematic();
    const Transform& t = b.GetTransform();
    const Vec3 p = t.Position();
    const Quat rInv = t.Rotation().Inverse();
    po.offsetPos = {};
    po.offsetRot = Quat::Identity();
    po.builtScale = AbsComponents(t.LossyScale());
    po.collider = nullptr;
    po.children.reset();
    btCollisionShape* shape = nullptr;
    if (inShape.size() == 1) {
        Collider& c = *inShape[0];
        Vec3 scale = c.AbsoluteScale();
        if ((shape = c.CreateSharedShape(scale, dynamic))) {
            po.collider = &c;
            po.builtScale = scale;
            po.offsetPos = rInv * (c.GetTransform().TransformPoint(c.Center()) - p);
            po.offsetRot = (rInv * c.GetTransform().Rotation()).Normalized();
        }
    }
    if (!shape && !inShape.empty())
        shape = BuildCompound(po, inShape, dynamic);
    // A body without colliders still moves; a small placeholder sphere gives it inertia and never
    // collides.
    if (!shape)
        shape = new btSphereShape(kPlaceholderRadius);
    InstallShape(po, shape);
}

// A compound of the colliders' shapes placed relative to the body; null when none of them makes a shape.
btCollisionShape* PhysicsBuilder::BuildCompound(PhysicsObject& po, const std::vector<Collider*>& inShape,
                                                bool dynamic) {
    const Transform& t = po.body->GetTransform();
    const Vec3 p = t.Position();
    const Quat rInv = t.Rotation().Inverse();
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
        return nullptr;
    }
    po.children = std::move(children);
    return compound;
}

// A body as a plain collision object: kinematic, responding to nothing.
void PhysicsBuilder::PlacePlain(PhysicsObject& po, const btTransform& world0) {
    if (!po.object)
        po.object = new btCollisionObject();
    po.object->setCollisionShape(po.shape);
    po.object->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT |
                                 btCollisionObject::CF_NO_CONTACT_RESPONSE);
    po.object->setWorldTransform(world0);
    po.object->setInterpolationWorldTransform(world0);
    po.object->setUserPointer(&po);
    po.syncedVersion = po.body->GetTransform().Version();
    if (po.listIndex >= 0)
        RefreshBounds(po);
    else
        Add(po);
    m_Pairs.Changed(po);
    Reoffer(po);
}

// A body as a Bullet rigid body with its settings; a dynamic one takes the motion it keeps.
void PhysicsBuilder::PlaceRigid(PhysicsObject& po, const btTransform& world0, const KeptMotion& motion) {
    RigidBody& b = *po.body;
    auto* rb = AsBody(po.object);
    if (!rb) {
        btRigidBody::btRigidBodyConstructionInfo info(0.f, nullptr, po.shape, btVector3(0, 0, 0));
        info.m_startWorldTransform = world0;
        rb = new btRigidBody(info);
        po.object = rb;
    }
    rb->setWorldTransform(world0);
    rb->setInterpolationWorldTransform(world0);
    rb->setUserPointer(&po);
    po.syncedVersion = b.GetTransform().Version();
    ApplySettings(b);
    if (!b.IsKinematic()) {
        rb->setLinearVelocity(ToBt(Vec3::Scale(motion.velocity, LinearFactor(b))));
        rb->setAngularVelocity(ToBt(Vec3::Scale(motion.angular, AngularFactor(b))));
    }
    if (po.listIndex >= 0)
        m_World.updateSingleAabb(rb);
    else
        Add(po);
}

bool PhysicsBuilder::WantsPlain(const RigidBody& b) const {
    const PhysicsObject& po = m_Records.BodyRecord(b);
    if (!b.IsKinematic() || po.ownsResponse || !HasShape(po))
        return false;
    for (const Rope* r : m_Records.ropes)
        if (r->anchor.Get() == &b || r->end.Get() == &b)
            return false; // a rope joint needs a rigid body
    return true;
}

// Takes the object's Bullet object out (with the others that leave before the next step) so that another
// kind of object can take its place; the shape stays.
void PhysicsBuilder::Retire(PhysicsObject& po) {
    m_Pairs.Note(po);
    if (po.listIndex >= 0 && po.parkedIndex < 0) {
        if (!Unlist(po)) {
            po.object->setUserPointer(nullptr);
            m_Leaving.push_back(po.object);
            m_LeavingShapes.push_back(nullptr);
            po.object = nullptr;
            return;
        }
        // It was in the grid: nothing of Bullet's refers to it.
    } else {
        Remove(po); // parked, or not listed: not in Bullet's world
    }
    delete po.object;
    po.object = nullptr;
}

void PhysicsBuilder::Flush() {
    if (m_Dirty.empty())
        return;
    while (!m_Dirty.empty()) {
        PhysicsObject* po = m_Dirty.back();
        Unmark(*po);
        if (PhysicsRecords::IsBodyObject(*po))
            BuildBody(*po);
        else if (po->collider)
            BuildOwn(*po);
    }
    if (m_Dirty.capacity() > 4096)
        std::vector<PhysicsObject*>().swap(m_Dirty);
}

Vec3 PhysicsBuilder::LinearFactor(const RigidBody& b) {
    return {b.FreezePosition(0) ? 0.f : 1.f, b.FreezePosition(1) ? 0.f : 1.f,
            b.FreezePosition(2) ? 0.f : 1.f};
}

Vec3 PhysicsBuilder::AngularFactor(const RigidBody& b) {
    return {b.FreezeRotation(0) ? 0.f : 1.f, b.FreezeRotation(1) ? 0.f : 1.f,
            b.FreezeRotation(2) ? 0.f : 1.f};
}

// Pushes the body's settings into its Bullet body without touching its membership of the world.
void PhysicsBuilder::ApplySettings(RigidBody& b) {
    auto* rb = AsBody(m_Records.BodyRecord(b).object);
    if (!rb)
        return;
    PhysicsObject& po = m_Records.BodyRecord(b);
    m_OutOfPlay.Unpark(po);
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
            rb->setLinearVelocity(ToBt(Vec3::Scale(PhysicsRecords::VelocitySet(b), LinearFactor(b))));
            rb->setAngularVelocity(
                ToBt(Vec3::Scale(PhysicsRecords::AngularVelocitySet(b), AngularFactor(b))));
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
    m_Pairs.Changed(po);
    Reoffer(po);
}

void PhysicsBuilder::DoRegister(Collider& c) {
    if (PhysicsRecords::IsRegistered(c) || !c.IsActiveAndEnabled())
        return;
    ColliderRecord& r = m_Records.NewRegistration(c);
    RigidBody* b = NearestBody(c);
    r.body = b;
    if (b) {
        m_Records.AddToBody(m_Records.BodyRecord(*b), r);
        MarkDirty(m_Records.BodyRecord(*b));
    } else {
        PrepareOwn(r, nullptr);
    }
}

// Takes a collider off its body: the body's shape still names it until it is rebuilt, so it is forgotten
// there now.
void PhysicsBuilder::Detach(ColliderRecord& r) {
    RigidBody* b = r.body;
    if (!b)
        return;
    Collider* c = r.collider;
    PhysicsObject& po = m_Records.BodyRecord(*b);
    m_Records.TakeFromBody(po, r);
    r.body = nullptr;
    if (po.collider == c)
        po.collider = nullptr;
    if (po.children)
        std::replace(po.children->begin(), po.children->end(), c, static_cast<Collider*>(nullptr));
    MarkDirty(po);
}

void PhysicsBuilder::DoUnregister(Collider& c) {
    ColliderRecord* r = m_Records.Registration(c);
    if (!r)
        return;
    // Its pairs end silently at the next sweep.
    m_Pairs.Orphan(*r);
    ReleaseOwn(*r);
    Detach(*r);
    m_Records.FreeRegistration(c);
}

void PhysicsBuilder::DoRebuild(Collider& c) {
    const ColliderRecord* r = m_Records.Registration(c);
    if (!r)
        return;
    if (r->body)
        MarkDirty(m_Records.BodyRecord(*r->body));
    else if (PhysicsObject* own = m_Records.Record(r->own))
        MarkDirty(*own);
}

void PhysicsBuilder::DoTriggerChanged(Collider& c) {
    const ColliderRecord* r = m_Records.Registration(c);
    if (!r)
        return;
    PhysicsObject* po = m_Records.ObjectHolding(*r);
    // A collider that makes its object alone only changes how Bullet responds; anything else is rebuilt.
    const bool alone = po && po->collider == &c && po->dirtyIndex < 0 && po->object &&
                       (!r->body || (PhysicsRecords::IsBodyObject(*po) &&
                                     m_Records.colliders[po->firstCollider].next == kNoCollider));
    if (!alone) {
        if (r->body)
            MarkDirty(m_Records.BodyRecord(*r->body));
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
    m_Pairs.Changed(*po);
    if (PhysicsRecords::IsBodyObject(*po) && WantsPlain(*po->body) != !AsBody(po->object))
        MarkDirty(*po); // a kinematic body that became solid needs a rigid body, and back
    else
        Reoffer(*po);
}

void PhysicsBuilder::DoRefresh(RigidBody& b) {
    if (!PhysicsRecords::IsRegistered(b))
        return;
    PhysicsObject& po = m_Records.BodyRecord(b);
    // Mesh colliders change shape between kinematic (concave) and dynamic (convex): rebuild those.
    if (!po.object || po.dirtyIndex >= 0 || m_Records.HasMesh(po) || WantsPlain(b) != !AsBody(po.object))
        MarkDirty(po);
    else
        ApplySettings(b);
}

void PhysicsBuilder::DoRegister(RigidBody& b) {
    if (PhysicsRecords::IsRegistered(b) || !b.IsActiveAndEnabled())
        return;
    PhysicsObject& po = m_Records.NewBodyRecord(b);
    // Colliders below this body that have no nearer body now move with it.
    b.Owner()->ForEachInTree(
        [&](SceneObject& o) {
            for (auto& comp : o.Components()) {
                auto* c = ComponentAs<Collider>(comp.get());
                ColliderRecord* r = c ? m_Records.Registration(*c) : nullptr;
                if (!r || r->body == &b || NearestBody(*c) != &b)
                    continue;
                Detach(*r);
                ReleaseOwn(*r);
                r->body = &b;
                m_Records.AddToBody(po, *r);
            }
        },
        false);
    MarkDirty(po);
}

bool PhysicsBuilder::DoUnregister(RigidBody& b) {
    if (!PhysicsRecords::IsRegistered(b))
        return false;
    for (Rope* r : m_Records.ropes)
        r->ForgetBody(b);
    PhysicsObject& po = m_Records.BodyRecord(b);
    m_Records.DropBody(po);
    // Its colliders leave with their list, which the release of the record would lose.
    uint32_t next = po.firstCollider;
    po.firstCollider = kNoCollider;
    Release(po);
    m_Records.FreeBodyRecord(b);
    while (next != kNoCollider) {
        ColliderRecord& r = m_Records.colliders[next];
        next = r.next;
        r.next = r.prev = kNoCollider;
        ReleaseOwn(r);
        r.body = NearestBody(*r.collider);
        if (!r.body) {
            PrepareOwn(r, nullptr);
        } else {
            m_Records.AddToBody(m_Records.BodyRecord(*r.body), r);
            MarkDirty(m_Records.BodyRecord(*r.body));
        }
    }
    return true;
}

} // namespace engine
