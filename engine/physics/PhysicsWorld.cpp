#include "engine/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/BulletHooks.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Contact.h"
#include "engine/physics/PairIndex.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/Rope.h"
#include "engine/physics/SharedShapes.h"

namespace engine {

namespace {
using namespace hooks;

constexpr float kPlaceholderRadius = 0.05f;

Vec3 Abs(Vec3 v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

btTransform ShapeWorld(const Collider& c) {
    const Transform& t = c.GetTransform();
    return ToBt(t.TransformPoint(c.Center()), t.Rotation());
}

// Bullet's default pools hold 4,096 contact manifolds and pair algorithms (over 4 MB) for every world;
// trigger pairs of boxes need neither, so a world starts smaller and grows on demand.
btDefaultCollisionConstructionInfo PoolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 128;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 128;
    return info;
}

// Converts the engine's drag (velocity shrinks by 1 / (1 + drag * dt) per step) into Bullet's damping.
float DampingFor(float drag, float dt) {
    if (drag <= 0.f || dt <= 0.f)
        return 0.f;
    return std::clamp(1.f - std::pow(1.f + drag * dt, -1.f / dt), 0.f, 1.f);
}
} // namespace

struct PhysicsWorld::Impl {
    enum Kind : uint8_t { TriggerEntered, TriggerLeft, CollisionEntered, CollisionTouching, CollisionLeft };
    struct Pair {
        uint64_t key;
        Ref<Collider> a, b;
        uint32_t sa, sb;
        uint32_t stamp;
        bool trigger;
        Vec3 point, normal; // where the pair last touched, for steps that keep its state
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
    std::vector<RigidBody*> bodies;
    std::vector<Rope*> ropes;
    std::vector<Pair> pairs; // touching pairs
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

    Impl() {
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

    // ---- membership of the Bullet world ------------------------------------------------------------------

    void Add(PhysicsObject& po) {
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

    void Remove(PhysicsObject& po) {
        if (po.listIndex < 0)
            return;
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

    void MarkDirty(PhysicsObject& po) {
        if (po.dirtyIndex >= 0)
            return;
        po.dirtyIndex = static_cast<int>(dirty.size());
        dirty.push_back(&po);
    }

    void Unmark(PhysicsObject& po) {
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
    void Release(PhysicsObject& po) {
        Unmark(po);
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
        po = PhysicsObject{};
    }

    void RemoveLeaving() {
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

    ~Impl() { RemoveLeaving(); }

    // ---- bodies out of play
    // ----------------------------------------------------------------------------------

    // Takes a parked object off the parked list; false when it was not parked.
    bool Unlink(PhysicsObject& po) {
        if (po.parkedIndex < 0)
            return false;
        const size_t i = static_cast<size_t>(po.parkedIndex);
        parked[i] = parked.back();
        parked[i]->parkedIndex = static_cast<int>(i);
        parked.pop_back();
        po.parkedIndex = -1;
        return true;
    }

    // The objects found below the out-of-play height leave Bullet's world, and their contacts end without a
    // notification, as for a deactivated collider. Runs after the contact search, which reads their pairs.
    void ParkFallen() { Park(toPark); }

    void Park(std::vector<PhysicsObject*>& list) {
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
        auto isParked = [](const Ref<Collider>& r) {
            const Collider* c = r.Get();
            const PhysicsObject* po = c ? ObjectHolding(*c) : nullptr;
            return po && po->parkedIndex >= 0;
        };
        for (size_t i = pairs.size(); i-- > 0;)
            if (isParked(pairs[i].a) || isParked(pairs[i].b))
                ErasePair(i);
    }

    // A parked object that is switched, rebuilt or moved back above the out-of-play height comes back into
    // the simulation.
    void Unpark(PhysicsObject& po) {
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
    void FlyParked(float h) {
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

    static PhysicsObject* ObjectHolding(const Collider& c) {
        if (c.m_Own)
            return c.m_Own.get();
        return c.m_Body ? &c.m_Body->m_Physics : nullptr;
    }

    static bool IsBodyObject(const PhysicsObject& po) { return po.body && &po.body->m_Physics == &po; }

    static RigidBody* LiveBodyOn(const SceneObject& o) {
        for (auto& comp : o.Components())
            if (auto* rb = dynamic_cast<RigidBody*>(comp.get()); rb && rb->m_Serial)
                return rb;
        return nullptr;
    }

    static RigidBody* NearestBody(const Collider& c) {
        for (const Transform* t = &c.GetTransform(); t; t = t->Parent())
            if (RigidBody* rb = LiveBodyOn(t->Owner()))
                return rb;
        return nullptr;
    }

    // Installs a freshly built shape: swapped in place when Bullet's pair algorithms stay valid (a convex
    // shape of the same kind), otherwise by taking the object out of the world and back in.
    void InstallShape(PhysicsObject& po, btCollisionShape* shape) {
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

    // ---- building (deferred to the next step or query, so that a frame's changes cost one build)
    // ------------

    // A collider's own object: static, or a trigger riding on `ridingOn` (a body whose other colliders are
    // solid).
    void PrepareOwn(Collider& c, RigidBody* ridingOn) {
        if (!c.m_Own)
            c.m_Own = std::make_unique<PhysicsObject>();
        PhysicsObject& po = *c.m_Own;
        po.collider = &c;
        po.body = ridingOn;
        po.transform = &c.GetTransform();
        MarkDirty(po);
    }

    void BuildOwn(Collider& c) {
        PhysicsObject& po = *c.m_Own;
        Vec3 scale = c.AbsoluteScale();
        btCollisionShape* shape = Shared(c.CreateShape(scale, false));
        InstallShape(po, shape);
        po.builtScale = scale;
        po.children.clear();
        po.layer = c.Owner()->Layer();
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

    void ReleaseOwn(Collider& c) {
        if (!c.m_Own)
            return;
        Release(*c.m_Own);
        c.m_Own.reset();
    }

    void BuildBody(RigidBody& b) {
        PhysicsObject& po = b.m_Physics;
        Unpark(po);
        auto* rb = AsBody(po.object);
        // A body that was simulated keeps its motion; one that was kinematic starts from what was set on it.
        const bool simulated = rb && !rb->isStaticOrKinematicObject();
        Vec3 keepVelocity = simulated ? FromBt(rb->getLinearVelocity()) : b.m_Velocity;
        Vec3 keepAngular = simulated ? FromBt(rb->getAngularVelocity()) : b.m_AngularVelocity;

        bool anySolid = false, anyTrigger = false;
        for (Collider* c : b.m_Colliders)
            (c->IsTrigger() ? anyTrigger : anySolid) = true;
        const bool mixed = anySolid && anyTrigger;
        std::vector<Collider*> inShape;
        for (Collider* c : b.m_Colliders) {
            if (mixed && c->IsTrigger()) {
                PrepareOwn(*c, &b);
                BuildOwn(*c);
                Unmark(*c->m_Own);
            } else {
                ReleaseOwn(*c);
                inShape.push_back(c);
            }
        }

        const bool dynamic = !b.m_IsKinematic;
        const Transform& t = b.GetTransform();
        const Vec3 p = t.Position();
        const Quat r = t.Rotation();
        const Quat rInv = r.Inverse();
        po.offsetPos = {};
        po.offsetRot = Quat::Identity();
        po.builtScale = Abs(t.LossyScale());
        po.collider = nullptr;
        po.children.clear();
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
            for (Collider* c : inShape) {
                btCollisionShape* s = c->CreateShape(c->AbsoluteScale(), dynamic);
                if (!s)
                    continue;
                Vec3 lp = rInv * (c->GetTransform().TransformPoint(c->Center()) - p);
                Quat lr = (rInv * c->GetTransform().Rotation()).Normalized();
                compound->addChildShape(ToBt(lp, lr), s);
                po.children.push_back(c);
            }
            if (po.children.empty())
                delete compound;
            else
                shape = compound;
        }
        // A body without colliders still moves; a small placeholder sphere gives it inertia and never
        // collides.
        if (!shape)
            shape = new btSphereShape(kPlaceholderRadius);
        InstallShape(po, shape);
        po.ownsResponse = !HasShape(po) || anySolid;
        po.body = &b;
        po.transform = &t;
        po.layer = b.Owner()->Layer();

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

    bool WantsPlain(const RigidBody& b) const {
        const PhysicsObject& po = b.m_Physics;
        if (!b.m_IsKinematic || po.ownsResponse || !HasShape(po))
            return false;
        for (const Rope* r : ropes)
            if (r->anchor.Get() == &b || r->end.Get() == &b)
                return false; // a rope joint needs a rigid body
        return true;
    }

    // Takes the object's Bullet object out (with the others that leave before the next step) so that another
    // kind of object can take its place; the shape stays.
    void Retire(PhysicsObject& po) {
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

    void Flush() {
        if (dirty.empty())
            return;
        while (!dirty.empty()) {
            PhysicsObject* po = dirty.back();
            Unmark(*po);
            if (IsBodyObject(*po))
                BuildBody(*po->body);
            else if (po->collider)
                BuildOwn(*po->collider);
        }
        if (dirty.capacity() > 4096)
            std::vector<PhysicsObject*>().swap(dirty);
    }

    static Vec3 LinearFactor(const RigidBody& b) {
        return {b.m_FreezePos[0] ? 0.f : 1.f, b.m_FreezePos[1] ? 0.f : 1.f, b.m_FreezePos[2] ? 0.f : 1.f};
    }
    static Vec3 AngularFactor(const RigidBody& b) {
        return {b.m_FreezeRot[0] ? 0.f : 1.f, b.m_FreezeRot[1] ? 0.f : 1.f, b.m_FreezeRot[2] ? 0.f : 1.f};
    }

    // Pushes the body's settings into its Bullet body without touching its membership of the world.
    void ApplySettings(RigidBody& b) {
        auto* rb = AsBody(b.m_Physics.object);
        if (!rb)
            return;
        PhysicsObject& po = b.m_Physics;
        Unpark(po);
        const bool wasKinematic = rb->isKinematicObject();
        if (b.m_IsKinematic) {
            rb->setMassProps(0.f, btVector3(0, 0, 0));
            rb->setLinearVelocity(btVector3(0, 0, 0));
            rb->setAngularVelocity(btVector3(0, 0, 0));
            rb->setInterpolationWorldTransform(rb->getWorldTransform());
        } else {
            btVector3 inertia(0, 0, 0);
            po.shape->calculateLocalInertia(b.m_Mass, inertia);
            rb->setMassProps(b.m_Mass, inertia);
            if (wasKinematic) {
                rb->setLinearVelocity(ToBt(Vec3::Scale(b.m_Velocity, LinearFactor(b))));
                rb->setAngularVelocity(ToBt(Vec3::Scale(b.m_AngularVelocity, AngularFactor(b))));
            }
        }
        // setMassProps marks massless bodies static; the flags are set after it.
        int flags = rb->getCollisionFlags() &
                    ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                      btCollisionObject::CF_NO_CONTACT_RESPONSE);
        if (b.m_IsKinematic)
            flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        if (!po.ownsResponse)
            flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        rb->setCollisionFlags(flags);
        rb->updateInertiaTensor();
        rb->setFlags(rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        rb->setGravity(b.m_UseGravity ? ToBt(gravity) : btVector3(0, 0, 0));
        rb->setDamping(DampingFor(b.m_Drag, lastStep), DampingFor(b.m_AngularDrag, lastStep));
        rb->setLinearFactor(ToBt(LinearFactor(b)));
        rb->setAngularFactor(ToBt(AngularFactor(b)));
        rb->setSleepingThresholds(0.1f, 0.1f);
        if (!b.m_IsKinematic && HasShape(po)) {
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

    static bool HasMesh(const RigidBody& b) {
        for (Collider* c : b.m_Colliders)
            if (c->CreatesConcaveShape())
                return true;
        return false;
    }

    void ReleaseBody(RigidBody& b) {
        if (auto* rb = AsBody(b.m_Physics.object)) {
            b.m_Velocity = FromBt(rb->getLinearVelocity());
            b.m_AngularVelocity = FromBt(rb->getAngularVelocity());
        }
        Release(b.m_Physics);
    }

    // ---- registration
    // ---------------------------------------------------------------------------------------

    void DoRegister(Collider& c, PhysicsWorld& self) {
        if (c.m_Serial || !c.IsActiveAndEnabled())
            return;
        c.m_World = &self;
        c.m_Serial = nextSerial++;
        RigidBody* b = NearestBody(c);
        c.m_Body = b;
        if (b) {
            b->m_Colliders.push_back(&c);
            MarkDirty(b->m_Physics);
        } else {
            PrepareOwn(c, nullptr);
        }
    }

    void DoUnregister(Collider& c) {
        if (!c.m_Serial)
            return;
        ReleaseOwn(c);
        if (RigidBody* b = c.m_Body) {
            b->m_Colliders.erase(std::remove(b->m_Colliders.begin(), b->m_Colliders.end(), &c),
                                 b->m_Colliders.end());
            c.m_Body = nullptr;
            // The body's shape still names this collider until it is rebuilt: forget it now.
            PhysicsObject& po = b->m_Physics;
            if (po.collider == &c)
                po.collider = nullptr;
            std::replace(po.children.begin(), po.children.end(), &c, static_cast<Collider*>(nullptr));
            MarkDirty(po);
        }
        c.m_Serial = 0;
    }

    void DoRebuild(Collider& c) {
        if (!c.m_Serial)
            return;
        if (c.m_Body)
            MarkDirty(c.m_Body->m_Physics);
        else if (c.m_Own)
            MarkDirty(*c.m_Own);
    }

    void DoTriggerChanged(Collider& c) {
        if (!c.m_Serial)
            return;
        PhysicsObject* po = ObjectHolding(c);
        // A collider that makes its object alone only changes how Bullet responds; anything else is rebuilt.
        const bool alone = po && po->collider == &c && po->dirtyIndex < 0 && po->object &&
                           (!c.m_Body || (IsBodyObject(*po) && c.m_Body->m_Colliders.size() == 1));
        if (!alone) {
            if (c.m_Body)
                MarkDirty(c.m_Body->m_Physics);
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

    void DoRefresh(RigidBody& b) {
        if (!b.m_Serial)
            return;
        PhysicsObject& po = b.m_Physics;
        // Mesh colliders change shape between kinematic (concave) and dynamic (convex): rebuild those.
        if (!po.object || po.dirtyIndex >= 0 || HasMesh(b) || WantsPlain(b) != !AsBody(po.object))
            MarkDirty(po);
        else
            ApplySettings(b);
    }

    void DoRegister(RigidBody& b, PhysicsWorld& self) {
        if (b.m_Serial || !b.IsActiveAndEnabled())
            return;
        b.m_World = &self;
        b.m_Serial = nextSerial++;
        b.m_BodyIndex = static_cast<int>(bodies.size());
        bodies.push_back(&b);
        b.m_Physics.body = &b;
        b.m_Physics.transform = &b.GetTransform();
        // Colliders below this body that have no nearer body now move with it.
        b.Owner()->ForEachInTree(
            [&](SceneObject& o) {
                for (auto& comp : o.Components()) {
                    auto* c = dynamic_cast<Collider*>(comp.get());
                    if (!c || !c->m_Serial || c->m_Body == &b || NearestBody(*c) != &b)
                        continue;
                    if (RigidBody* old = c->m_Body) {
                        old->m_Colliders.erase(
                            std::remove(old->m_Colliders.begin(), old->m_Colliders.end(), c),
                            old->m_Colliders.end());
                        PhysicsObject& opo = old->m_Physics;
                        if (opo.collider == c)
                            opo.collider = nullptr;
                        std::replace(opo.children.begin(), opo.children.end(), c,
                                     static_cast<Collider*>(nullptr));
                        MarkDirty(opo);
                    }
                    ReleaseOwn(*c);
                    c->m_Body = &b;
                    b.m_Colliders.push_back(c);
                }
            },
            false);
        MarkDirty(b.m_Physics);
    }

    void DoUnregister(RigidBody& b) {
        if (!b.m_Serial)
            return;
        for (Rope* r : ropes)
            r->ForgetBody(b);
        size_t i = static_cast<size_t>(b.m_BodyIndex);
        bodies[i] = bodies.back();
        bodies[i]->m_BodyIndex = static_cast<int>(i);
        bodies.pop_back();
        b.m_BodyIndex = -1;
        auto colliders = std::move(b.m_Colliders);
        b.m_Colliders.clear();
        ReleaseBody(b);
        ClearPending(b);
        b.m_Serial = 0;
        for (Collider* c : colliders) {
            ReleaseOwn(*c);
            c->m_Body = NearestBody(*c);
            if (!c->m_Body)
                PrepareOwn(*c, nullptr);
            else {
                c->m_Body->m_Colliders.push_back(c);
                MarkDirty(c->m_Body->m_Physics);
            }
        }
    }

    // ---- impulses and forces waiting for the next step
    // ------------------------------------------------------

    void AddPending(RigidBody& b, Vec3 impulse, Vec3 force, Vec3 torque) {
        for (Pending& p : pending)
            if (p.body.Get() == &b) {
                p.impulse += impulse;
                p.force += force;
                p.torque += torque;
                return;
            }
        pending.push_back({&b, impulse, force, torque});
        b.m_HasPending = true;
    }

    void ClearPending(RigidBody& b) {
        if (!b.m_HasPending)
            return;
        pending.erase(std::remove_if(pending.begin(), pending.end(),
                                     [&](const Pending& p) { return p.body.Get() == &b; }),
                      pending.end());
        b.m_HasPending = false;
    }

    void ApplyPending(bool last) {
        for (Pending& p : pending) {
            RigidBody* b = p.body.Get();
            auto* rb = b ? AsBody(b->m_Physics.object) : nullptr;
            if (!rb || b->m_IsKinematic || !b->m_Serial)
                continue;
            rb->applyCentralImpulse(ToBt(p.impulse));
            rb->applyTorqueImpulse(ToBt(p.torque));
            rb->applyCentralForce(ToBt(p.force));
            rb->activate(true);
            p.impulse = p.torque = {};
        }
        if (!last)
            return;
        for (Pending& p : pending)
            if (RigidBody* b = p.body.Get())
                b->m_HasPending = false;
        pending.clear();
    }

    // ---- keeping Bullet in step with the transforms
    // ---------------------------------------------------------

    void Sync() {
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
                const bool follows = !isBody || po.body->m_IsKinematic;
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
            if (isBody) {
                auto* rb = static_cast<btRigidBody*>(po.object);
                // A teleported dynamic body keeps its velocity; a kinematic one gets the velocity of its
                // move.
                if (!po.body->m_IsKinematic)
                    rb->setInterpolationWorldTransform(wt);
            }
            po.object->activate(true);
            Moved(po, previous, wt);
            world.updateSingleAabb(po.object);
            po.syncedVersion = t.Version();
        }
        for (PhysicsObject* po : refilter) {
            po->layer = po->transform->Owner().Layer();
            Remove(*po);
            Add(*po);
        }
        Park(sunk);
        Flush();
        RemoveLeaving(); // what the builds released
    }

    void WriteBack() {
        for (RigidBody* b : bodies) {
            if (b->m_IsKinematic)
                continue;
            PhysicsObject& po = b->m_Physics;
            if (!po.object || !po.object->isActive())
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

    // ---- contacts
    // -------------------------------------------------------------------------------------------

    static bool HasDynamicBody(const Collider& c) { return c.m_Body && !c.m_Body->m_IsKinematic; }

    static const btCollisionObject* InWorld(const Collider& c) {
        const PhysicsObject* po = ObjectHolding(c);
        return po && po->listIndex >= 0 && po->parkedIndex < 0 ? po->object : nullptr;
    }

    bool KeepsState(const Collider& a, const Collider& b) const {
        const btCollisionObject* o0 = InWorld(a);
        const btCollisionObject* o1 = InWorld(b);
        return o0 && o1 && PairKeepsState(o0, o1, stepIndex);
    }

    // Makes the next contact search test this object's pairs.
    void Changed(PhysicsObject& po) {
        po.object->setUserIndex2(static_cast<int>(upcoming));
        po.otherChangeStep = upcoming;
    }
    // A placement sync: records the rigid move so that objects moved together keep their pair states.
    void Moved(PhysicsObject& po, const btTransform& from, const btTransform& to) {
        po.object->setUserIndex2(static_cast<int>(upcoming));
        if (po.movedStep == upcoming)
            po.otherChangeStep = upcoming; // moved twice: not one rigid move
        po.movedStep = upcoming;
        const btTransform d = to * from.inverse();
        const btQuaternion q = d.getRotation();
        po.moveShift = FromBt(d.getOrigin());
        po.moveTurn = FromBt(q);
    }

    void Touch(Collider* c0, Collider* c1, const btManifoldPoint& pt) {
        if (!c0 || !c1 || c0 == c1 || !c0->m_Serial || !c1->m_Serial)
            return;
        if (c0->m_Body && c0->m_Body == c1->m_Body)
            return;
        const bool trigger = c0->m_IsTrigger || c1->m_IsTrigger;
        if (!trigger && !HasDynamicBody(*c0) && !HasDynamicBody(*c1))
            return;
        const bool swap = c1->m_Serial < c0->m_Serial;
        Collider* a = swap ? c1 : c0;
        Collider* b = swap ? c0 : c1;
        const uint64_t key = (static_cast<uint64_t>(a->m_Serial) << 32) | b->m_Serial;
        const float d = pt.getDistance();
        if (d >= kKeepDistance)
            return;                                // apart: a pair that was touching ends in the sweep
        Vec3 normal = FromBt(pt.m_normalWorldOnB); // points from body 1 towards body 0
        if (swap)
            normal = -normal;
        const Vec3 point = (FromBt(pt.getPositionWorldOnA()) + FromBt(pt.getPositionWorldOnB())) * 0.5f;
        const int found = pairIndex.Find(key);
        if (found < 0) {
            if (d >= kEnterDistance)
                return;
            pairIndex.Insert(key, static_cast<uint32_t>(pairs.size()));
            pairs.push_back(Pair{key, a, b, a->m_Serial, b->m_Serial, stepIndex, trigger, point, normal});
            events.push_back(
                {a, b, a->m_Serial, b->m_Serial, trigger ? TriggerEntered : CollisionEntered, point, normal});
            return;
        }
        Pair& p = pairs[static_cast<size_t>(found)];
        if (p.stamp == stepIndex)
            return;
        p.stamp = stepIndex;
        p.point = point;
        p.normal = normal;
        if (p.trigger != trigger) {
            events.push_back({a, b, p.sa, p.sb, p.trigger ? TriggerLeft : CollisionLeft, point, normal});
            events.push_back({a, b, p.sa, p.sb, trigger ? TriggerEntered : CollisionEntered, point, normal});
            p.trigger = trigger;
        } else if (!trigger) {
            events.push_back({a, b, p.sa, p.sb, CollisionTouching, point, normal});
        }
    }

    void ErasePair(size_t i) {
        const uint64_t key = pairs[i].key;
        if (i + 1 != pairs.size()) {
            pairs[i] = pairs.back();
            pairIndex.Set(pairs[i].key, static_cast<uint32_t>(i));
        }
        pairs.pop_back();
        pairIndex.Erase(key);
    }

    void FindContacts() {
        // The manifolds tested in the last simulation step, in the dispatcher's order; the pairs not tested
        // keep their state.
        std::vector<btPersistentManifold*>& tested = dispatcher.tested;
        std::sort(tested.begin(), tested.end(),
                  [](const btPersistentManifold* x, const btPersistentManifold* y) {
                      return x->m_index1a < y->m_index1a;
                  });
        for (btPersistentManifold* m : tested) {
            const int np = m->getNumContacts();
            if (np == 0)
                continue;
            const btCollisionObject* o0 = m->getBody0();
            const btCollisionObject* o1 = m->getBody1();
            const PhysicsObject* p0 = ObjectOf(o0);
            const PhysicsObject* p1 = ObjectOf(o1);
            if (!p0 || !p1)
                continue;
            if (p0->collider && p1->collider) {
                int best = 0;
                for (int j = 1; j < np; ++j)
                    if (m->getContactPoint(j).getDistance() < m->getContactPoint(best).getDistance())
                        best = j;
                Touch(p0->collider, p1->collider, m->getContactPoint(best));
                continue;
            }
            // Compound bodies: each point names the child shapes it joins; take each pair's deepest point.
            Collider* c0s[4];
            Collider* c1s[4];
            int bests[4];
            int k = 0;
            for (int j = 0; j < np && j < 4; ++j) {
                const btManifoldPoint& pt = m->getContactPoint(j);
                Collider* c0 = p0->ColliderAt(pt.m_index0);
                Collider* c1 = p1->ColliderAt(pt.m_index1);
                int slot = 0;
                while (slot < k && !(c0s[slot] == c0 && c1s[slot] == c1))
                    ++slot;
                if (slot == k) {
                    c0s[k] = c0;
                    c1s[k] = c1;
                    bests[k++] = j;
                } else if (pt.getDistance() < m->getContactPoint(bests[slot]).getDistance()) {
                    bests[slot] = j;
                }
            }
            for (int s = 0; s < k; ++s)
                Touch(c0s[s], c1s[s], m->getContactPoint(bests[s]));
        }
        tested.clear();
        for (const ContactDispatcher::BoxTest& t : dispatcher.boxTests) {
            const PhysicsObject* p0 = ObjectOf(t.o0);
            const PhysicsObject* p1 = ObjectOf(t.o1);
            if (!p0 || !p1 || !p0->collider || !p1->collider)
                continue;
            // Trigger notifications carry no point: the middle between the boxes stands for one.
            const btVector3 a = t.o0->getWorldTransform().getOrigin();
            const btVector3 b = t.o1->getWorldTransform().getOrigin();
            const btVector3 mid = (a + b) * btScalar(0.5);
            btVector3 normal = a - b;
            normal = normal.length2() > 0 ? normal.normalized() : btVector3(0, 1, 0);
            Touch(p0->collider, p1->collider, btManifoldPoint(mid, mid, normal, t.distance));
        }
        dispatcher.boxTests.clear();
        // Pairs not seen this step have separated, unless they were not tested (they keep their state).
        for (size_t i = pairs.size(); i-- > 0;) {
            Pair& p = pairs[i];
            if (p.stamp == stepIndex)
                continue;
            Collider* a = p.a.Get();
            Collider* b = p.b.Get();
            if (!a || !b || a->m_Serial != p.sa || b->m_Serial != p.sb) {
                ErasePair(i); // a side went away: its contacts end without a notification
                continue;
            }
            if (KeepsState(*a, *b)) {
                p.stamp = stepIndex;
                if (!p.trigger)
                    events.push_back({p.a, p.b, p.sa, p.sb, CollisionTouching, p.point, p.normal});
                continue;
            }
            events.push_back({p.a, p.b, p.sa, p.sb, p.trigger ? TriggerLeft : CollisionLeft, {}, {}});
            ErasePair(i);
        }
    }

    static bool StillThere(const Collider* c, uint32_t serial) { return Exists(c) && c->m_Serial == serial; }

    static Vec3 VelocityOf(const Collider& c) { return c.m_Body ? c.m_Body->Velocity() : Vec3{}; }

    void SendTo(SceneObject* o, const Event& e, Collider& self, uint32_t selfSerial, Collider& other,
                uint32_t otherSerial, const Contact& contact) {
        if (!Exists(o) || o->IsDestroying())
            return;
        receivers.clear();
        for (auto& comp : o->Components())
            receivers.emplace_back(comp.get());
        for (size_t i = 0; i < receivers.size(); ++i) {
            Component* c = receivers[i].Get();
            if (!c || !c->IsActiveAndEnabled())
                continue;
            if (!StillThere(&self, selfSerial) || !StillThere(&other, otherSerial) || o->IsDestroying())
                return;
            switch (e.kind) {
            case TriggerEntered:
                GuardedCall(*c, "OnTriggerEntered", [&] { c->OnTriggerEntered(other); });
                break;
            case TriggerLeft:
                GuardedCall(*c, "OnTriggerLeft", [&] { c->OnTriggerLeft(other); });
                break;
            case CollisionEntered:
                GuardedCall(*c, "OnCollisionEntered", [&] { c->OnCollisionEntered(contact); });
                break;
            case CollisionTouching:
                GuardedCall(*c, "OnCollisionTouching", [&] { c->OnCollisionTouching(contact); });
                break;
            case CollisionLeft:
                GuardedCall(*c, "OnCollisionLeft", [&] { c->OnCollisionLeft(contact); });
                break;
            }
        }
    }

    void SendSide(const Event& e, Collider& self, uint32_t selfSerial, Collider& other, uint32_t otherSerial,
                  Vec3 normal) {
        Contact contact;
        contact.collider = &other;
        contact.otherObject = other.m_Body ? other.m_Body->Owner() : other.Owner();
        contact.point = e.point;
        contact.normal = normal;
        contact.relativeVelocity = VelocityOf(self) - VelocityOf(other);
        SceneObject* own = self.Owner();
        Ref<SceneObject> bodyObject(self.m_Body && self.m_Body->Owner() != own ? self.m_Body->Owner()
                                                                               : nullptr);
        SendTo(own, e, self, selfSerial, other, otherSerial, contact);
        if (SceneObject* bo = bodyObject.Get())
            SendTo(bo, e, self, selfSerial, other, otherSerial, contact);
    }

    void Deliver() {
        locked = true;
        for (size_t i = 0; i < events.size(); ++i) {
            const Event e = events[i];
            Collider* a = e.a.Get();
            Collider* b = e.b.Get();
            if (!StillThere(a, e.sa) || !StillThere(b, e.sb))
                continue;
            SendSide(e, *a, e.sa, *b, e.sb, e.normal);
            if (!StillThere(a, e.sa) || !StillThere(b, e.sb))
                continue;
            SendSide(e, *b, e.sb, *a, e.sa, -e.normal);
        }
        events.clear();
        // A burst of entries (a block built, a level loaded) should not hold its buffer for good.
        if (events.capacity() > 4096)
            std::vector<Event>().swap(events);
        receivers.clear();
        locked = false;
        while (!deferred.empty()) {
            auto ops = std::move(deferred);
            deferred.clear();
            for (auto& op : ops)
                op();
        }
    }
};

// ---- the system
// ---------------------------------------------------------------------------------------------

PhysicsWorld& PhysicsWorld::Of(Scene& scene) {
    return scene.EnsureSystem<PhysicsWorld>();
}

PhysicsWorld::PhysicsWorld() : m(std::make_unique<Impl>()) {}

PhysicsWorld::~PhysicsWorld() {
    for (Rope* r : m->ropes) {
        r->Teardown();
        r->m_World = nullptr;
    }
    m->ropes.clear();
    // Normally every component has left before the world goes; whatever remains forgets the world here.
    auto forget = [](Collider* c) {
        if (!c)
            return;
        c->m_Serial = 0;
        c->m_World = nullptr;
        c->m_Body = nullptr;
    };
    for (RigidBody* b : m->bodies) {
        for (Collider* c : b->m_Colliders)
            forget(c);
        b->m_Colliders.clear();
        b->m_Serial = 0;
        b->m_World = nullptr;
    }
    std::vector<PhysicsObject*> all = m->objects;
    all.insert(all.end(), m->dirty.begin(), m->dirty.end());
    for (PhysicsObject* po : all)
        if (!Impl::IsBodyObject(*po))
            forget(po->collider);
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
    for (RigidBody* b : m->bodies)
        m->ApplySettings(*b);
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
    Defer([this, &c] { m->DoRegister(c, *this); });
}
void PhysicsWorld::Unregister(Collider& c) {
    Defer([this, &c] { m->DoUnregister(c); });
}
void PhysicsWorld::Rebuild(Collider& c) {
    Defer([this, &c] { m->DoRebuild(c); });
}
void PhysicsWorld::Register(RigidBody& b) {
    Defer([this, &b] { m->DoRegister(b, *this); });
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
        if (b && b->m_Serial && b->m_Physics.object && !AsBody(b->m_Physics.object))
            m->MarkDirty(b->m_Physics);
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
        for (RigidBody* b : m->bodies)
            m->ApplySettings(*b);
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

// ---- queries
// ------------------------------------------------------------------------------------------------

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
