#pragma once
// The scene's physics: owns the Bullet world and every Bullet object in it, keeps them in step with the
// colliders, rigid bodies and ropes of the scene, runs the simulation once per fixed step and then delivers
// the contact notifications found by comparing this step's touching pairs with the previous step's. What it
// knows of a registered rigid body or collider (its Bullet object, its body, its colliders, its pairs) it
// keeps in records of its own; the component holds the handle of its record, which the world alone writes.
//
// Contact rules:
// - A pair reports when at least one side is a trigger (triggers report against everything: static, kinematic
//   and dynamic alike), or when both are solid and at least one has a dynamic body. Colliders of one body
//   never report against each other. The layer collision matrix filters all of it.
// - Deactivating, disabling or destroying a collider (or its body) ends its contacts inside the physics world
//   without a leave notification, on both sides: the game's overlap lists keep a stale entry that their own
//   existence tests skip. A pair that already overlaps when a collider appears or is enabled reports its
//   entry at the next step.
// - The matrix uses the layer of the object that carries the Bullet object (a body's object for all its
//   colliders); raycast masks use each collider's own object's layer.
// - Colliders of one body keep the placement relative to it that they had when the body was last rebuilt
//   (adding, removing or resizing a collider rebuilds it); re-parenting a collider under another body is
//   not followed until it is disabled and enabled again.
// - Below the out-of-play height (off unless the game sets one) nothing is in play: a dynamic body whose
//   bounds fall wholly below it leaves Bullet's world and flies on under its gravity and drag, touching
//   nothing, and a static or kinematic object carried wholly below it leaves as well; their contacts end
//   without a leave notification, as for a deactivated collider. Switching or rebuilding one, or moving it
//   back above the height, brings it back.
// - Trigger boxes that nobody hears (resting cubes) are kept in a grid of the world's own instead of Bullet's
//   broadphase (TriggerGrid); what anything hears of them is the same, and rays hit them where they enter
//   the box (Bullet's own ray test of a box can stop up to about a centimetre short of it).
// - Notifications go to the live components of the collider's object and, when different, of its body's
//   object; never to destroyed objects. Changes that handlers make to the world (adding, removing, switching
//   trigger or kinematic) are queued and applied when delivery ends.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/physics/PhysicsId.h"
#include "engine/physics/RaycastHit.h"

class btDiscreteDynamicsWorld;
class btRigidBody;

namespace engine {

class Collider;
class RigidBody;
class Rope;

class PhysicsWorld final : public SceneSystem {
  public:
    // The world of a scene; an error (logged, thrown) when the scene was not assembled.
    static PhysicsWorld& Of(Scene& scene);

    PhysicsWorld();
    ~PhysicsWorld() override;

    Vec3 Gravity() const;
    void SetGravity(Vec3 gravity);
    // Simulation sub-steps inside one fixed step (against tunnelling of small fast objects).
    int Substeps() const;
    void SetSubsteps(int substeps);

    // Closest hit along the ray within maxDistance against colliders whose object's layer is in layerMask.
    // Triggers are hit; a collider that contains the origin is not reported.
    bool Raycast(Vec3 origin, Vec3 direction, float maxDistance, int layerMask, RaycastHit& hit);
    bool Raycast(Vec3 origin, Vec3 direction, float maxDistance, int layerMask);

    // Bullet objects in the world (bodies, static colliders, riding triggers; rope segments excluded).
    size_t ObjectCount() const;
    // Below this height falling bodies are out of play (see above); minus infinity turns it off.
    float OutOfPlayHeight() const;
    void SetOutOfPlayHeight(float height);
    // Bodies out of play, flying on outside Bullet's world.
    size_t OutOfPlayCount() const;
    // Of them, the trigger boxes that nobody hears, kept in the world's grid rather than Bullet's broadphase.
    size_t GridCount() const;
    // Pairs currently touching.
    size_t TouchingPairCount() const;

    void OnPhysicsStep(Scene& scene, float step) override;

    // Used by the physics components.
    void Register(Collider& c);
    void Unregister(Collider& c);
    void Rebuild(Collider& c);
    void TriggerChanged(Collider& c);
    void Register(RigidBody& b);
    void Unregister(RigidBody& b);
    void Refresh(RigidBody& b); // mass, flags, damping, locks after a setting changed
    void AddPending(RigidBody& b, Vec3 impulse, Vec3 force, Vec3 angularImpulse);
    void ClearPending(RigidBody& b);
    void Register(Rope& r);
    void Unregister(Rope& r);
    float LastStep() const;
    // The Bullet rigid body of a registered body, or null (not registered, or a plain collision object).
    btRigidBody* BulletBody(PhysicsId id) const;
    // The body a registered collider moves with, or null (static, or no longer registered).
    RigidBody* AttachedBody(ColliderId id) const;
    btDiscreteDynamicsWorld& Bullet();
    // Runs `op` now, or after notification delivery when called from a notification handler.
    void Defer(std::function<void()> op);

  private:
    struct Impl;
    std::unique_ptr<Impl> m;
};

} // namespace engine
