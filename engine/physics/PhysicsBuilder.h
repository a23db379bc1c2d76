#pragma once
// Building the physics world's Bullet objects: a rigid body's object and shape from its colliders, a
// collider's own object when it stands alone, rebuilt when a frame changed them (deferred to the next step
// or query, so that a frame's changes cost one build); registering and unregistering rigid bodies and
// colliders; and the objects' membership of Bullet's world, which released objects leave together. Used by
// the physics world's parts alone.
#include <vector>

#include "engine/physics/BulletHooks.h"
#include "engine/physics/OutOfPlay.h"
#include "engine/physics/PairTracker.h"
#include "engine/physics/PhysicsRecords.h"
#include "engine/physics/TriggerGrid.h"

namespace engine {

class PhysicsBuilder {
  public:
    PhysicsBuilder(hooks::SimulationWorld& world, hooks::PairCache& pairCache, PhysicsRecords& records,
                   PairTracker& pairs, OutOfPlay& outOfPlay, TriggerGrid& grid)
        : m_World(world), m_PairCache(pairCache), m_Records(records), m_Pairs(pairs), m_OutOfPlay(outOfPlay),
          m_Grid(grid) {}

    // What the bodies' Bullet settings are made from besides their own.
    Vec3 gravity{0, -9.81f, 0};
    float lastStep = 1.f / 60.f;

    // Registration.
    void DoRegister(Collider& c);
    void DoUnregister(Collider& c);
    void DoRebuild(Collider& c);
    void DoTriggerChanged(Collider& c);
    void DoRefresh(RigidBody& b);
    void DoRegister(RigidBody& b);
    bool DoUnregister(RigidBody& b); // false when it was not registered

    // Membership of the Bullet world.
    const std::vector<PhysicsObject*>& Listed() const { return m_Listed; }
    // Objects waiting to be built.
    const std::vector<PhysicsObject*>& Dirty() const { return m_Dirty; }
    void Add(PhysicsObject& po);
    // An object that joined Bullet's world deaf: offered to the broadphase again if its components or its
    // triggers changed so that pairs left out are now wanted. Called by the sync when the number of
    // components on its objects changed, and after its own changes.
    void Reoffer(PhysicsObject& po);
    static uint32_t ListenerStamp(const PhysicsObject& po);
    void Remove(PhysicsObject& po);
    // An object in the world was placed or reshaped: its bounds in the broadphase (or the grid) follow.
    void RefreshBounds(PhysicsObject& po);
    void MarkDirty(PhysicsObject& po);
    // Forgets the object; its Bullet object leaves the world with the others released before the next step.
    void Release(PhysicsObject& po);
    void RemoveLeaving();

    // Builds what is waiting to be built.
    void Flush();
    // Pushes the body's settings into its Bullet body without touching its membership of the world.
    void ApplySettings(RigidBody& b);

  private:
    struct KeptMotion {
        Vec3 velocity, angular;
    };

    static RigidBody* LiveBodyOn(const SceneObject& o);
    static RigidBody* NearestBody(const Collider& c);
    void Unmark(PhysicsObject& po);
    void InstallShape(PhysicsObject& po, btCollisionShape* shape);
    void PrepareOwn(ColliderRecord& r, RigidBody* ridingOn);
    void BuildOwn(PhysicsObject& po);
    void ReleaseOwn(ColliderRecord& r);
    void Detach(ColliderRecord& r);
    void BuildBody(PhysicsObject& po);
    KeptMotion KeepMotion(PhysicsObject& po);
    std::vector<Collider*> SortColliders(PhysicsObject& po, bool& anySolid);
    void BuildBodyShape(PhysicsObject& po, const std::vector<Collider*>& inShape);
    btCollisionShape* BuildCompound(PhysicsObject& po, const std::vector<Collider*>& inShape, bool dynamic);
    void PlacePlain(PhysicsObject& po, const btTransform& world0);
    void PlaceRigid(PhysicsObject& po, const btTransform& world0, const KeptMotion& motion);
    bool WantsPlain(const RigidBody& b) const;
    void Retire(PhysicsObject& po);
    // Takes a listed object off the list, and off the grid's lists; true when it was in the grid (so in no
    // Bullet broadphase).
    bool Unlist(PhysicsObject& po);
    static Vec3 LinearFactor(const RigidBody& b);
    static Vec3 AngularFactor(const RigidBody& b);

    hooks::SimulationWorld& m_World;
    hooks::PairCache& m_PairCache;
    PhysicsRecords& m_Records;
    PairTracker& m_Pairs;
    OutOfPlay& m_OutOfPlay;
    TriggerGrid& m_Grid;
    std::vector<PhysicsObject*> m_Listed; // objects in the world, parked ones included
    std::vector<PhysicsObject*> m_Dirty;  // objects to build
    // Bullet objects released since the last step, with their shapes: they leave the world together.
    std::vector<btCollisionObject*> m_Leaving;
    std::vector<btCollisionShape*> m_LeavingShapes;
};

} // namespace engine
