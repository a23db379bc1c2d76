#pragma once
// The physics world's inside: Bullet's world and the parts that own the world's state, each in a header of
// its own. PhysicsRecords (what is registered), PhysicsBuilder (building Bullet objects from components,
// registration, membership of Bullet's world), PairTracker (touching pairs), OutOfPlay (bodies below the
// out-of-play height) and ContactDelivery (notifications). What is left here joins them in a step: the forces
// waiting for it and keeping Bullet in step with the transforms.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <vector>

#include "engine/physics/BulletHooks.h"
#include "engine/physics/ContactDelivery.h"
#include "engine/physics/OutOfPlay.h"
#include "engine/physics/PairTracker.h"
#include "engine/physics/PhysicsBuilder.h"
#include "engine/physics/PhysicsRecords.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/TriggerGrid.h"

namespace engine {

struct PhysicsWorld::Impl {
    btDefaultCollisionConfiguration config{PoolSizes()};
    hooks::ContactDispatcher dispatcher{&config};
    hooks::PairCache pairCache;
    btDbvtBroadphase broadphase{&pairCache};
    btSequentialImpulseConstraintSolver solver;
    hooks::PairFilter filter;
    hooks::SimulationWorld world{&dispatcher, &broadphase, &solver, &config};

    PhysicsRecords records;
    ContactDelivery delivery{records};
    PairTracker pairs{records, delivery};
    TriggerGrid grid;
    OutOfPlay outOfPlay{world, pairCache, records, pairs, grid};
    PhysicsBuilder builder{world, pairCache, records, pairs, outOfPlay, grid};

    struct Pending {
        Ref<RigidBody> body;
        Vec3 impulse, force, torque;
    };
    std::vector<Pending> pending;
    uint64_t matrixVersion = 0;
    // The scene's component roster when the objects that joined deaf were last checked for new listeners.
    uint64_t rosterSeen = ~0ull;
    int substeps = 1;

    static btDefaultCollisionConstructionInfo PoolSizes();
    Impl();
    ~Impl();

    // Impulses and forces waiting for the next step.
    void AddPending(RigidBody& b, Vec3 impulse, Vec3 force, Vec3 torque);
    void ClearPending(RigidBody& b);
    void ApplyPending(bool last);

    // Keeping Bullet in step with the transforms.
    // With the scene whose roster of components tells when objects that joined deaf may hear (null: check
    // them all).
    void Sync(const Scene* scene);
    void WriteBack();
};

} // namespace engine
