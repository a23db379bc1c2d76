#pragma once
// The physics world's records. A physics object: the Bullet object and shape it owns, the colliders the shape
// is made of, and the transform it follows with the version it was last synced at; every registered rigid
// body has one, and so does a collider that stands alone (static, or a trigger riding on a body with solid
// colliders). A collider record: a registered collider's attachment and touching pairs.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Quat.h"
#include "engine/physics/PhysicsId.h"

class btCollisionObject;
class btCollisionShape;

namespace engine {

class Collider;
class RigidBody;
class Transform;

// No touching pair: the end of a collider's list of them.
inline constexpr uint32_t kNoPair = 0xFFFFFFFFu;
// No collider record: the end of a body's list of its colliders.
inline constexpr uint32_t kNoCollider = 0xFFFFFFFFu;

// Both kinds of record carry the generation of their slot in the world's table: an id names the record while
// their generations agree.
struct PhysicsObject {
    btCollisionObject* object = nullptr; // a btRigidBody when this is a rigid body's
    btCollisionShape* shape = nullptr;   // the only collider's shape, or a compound of the children's
    RigidBody* body = nullptr;           // the body this object is, or the one a riding trigger belongs to
    Collider* collider = nullptr;        // set when a single collider makes the shape
    // Compound children in child-shape order; null unless the shape is a compound.
    std::unique_ptr<std::vector<Collider*>> children;
    const Transform* transform = nullptr; // the placement this object follows (its body's or collider's)
    unsigned long long syncedVersion = 0;
    Vec3 offsetPos; // shape frame relative to the transform (single-collider shapes)
    Quat offsetRot;
    Vec3 builtScale{1, 1, 1}; // world scale the shape was built for
    uint32_t generation = 0;
    int listIndex = -1;     // slot in the world's list, -1 when not in the world
    int dirtyIndex = -1;    // slot in the world's list of objects to build, -1 when built
    int parkedIndex = -1;   // slot in the world's list of bodies out of play, -1 when simulated
    int gridIndex = -1;     // slot in the trigger grid, -1 when in Bullet's broadphase (or out of the world)
    int listenerIndex = -1; // slot on the trigger grid's list of listeners, -1 when not on it
    // A rigid body's record: its slot in the world's list of bodies (-1 for a collider's own object), and the
    // first of its colliders in registration order (a list linked through their records).
    int bodyIndex = -1;
    uint32_t firstCollider = kNoCollider;
    // The last placement sync: the step it was for, and the rigid move it made (new * old^-1). Objects
    // that moved by the same rigid move (a block carried by its sinking segment) keep their pair states.
    uint32_t movedStep = 0;
    uint32_t otherChangeStep = 0; // a change other than a move (shape, flags, layer) for this step
    Vec3 moveShift;               // the rigid move as a turn about the world origin, then a shift
    Quat moveTurn;
    uint8_t layer = 0;
    bool ownsResponse = true; // false: every collider in it is a trigger
    // Whether a component on the collider's or the body's object hears trigger notifications (always for a
    // compound), read when the object joins Bullet's world, with the number of components on those objects
    // then. The broadphase leaves out the trigger pairs of two objects that hear none: they have nobody to
    // tell. One that joined deaf is offered to the broadphase again when it starts hearing or, having been
    // all triggers, turns solid.
    bool hearsTriggers = true;
    bool joinedDeaf = false;
    bool joinedTriggerOnly = false;
    uint32_t listenerStamp = 0;

    // The collider that a contact point's child index names.
    Collider* ColliderAt(int childIndex) const {
        if (collider)
            return collider;
        if (!children)
            return nullptr;
        if (childIndex >= 0 && childIndex < static_cast<int>(children->size()))
            return (*children)[childIndex];
        return children->front();
    }
};

struct ColliderRecord {
    uint32_t index = 0; // its slot in the world's table
    uint32_t generation = 0;
    Collider* collider = nullptr; // null while the record is free
    RigidBody* body = nullptr;    // the body it moves with, null for a static collider
    PhysicsId own; // its own physics object: when static, or a trigger riding on a body of solid colliders
    uint32_t serial = 0; // new on every registration: orders the two sides of its pairs and keys them
    // The first of its touching pairs in the world's table; the pairs link on to the rest.
    uint32_t firstPair = kNoPair;
    // Its neighbours in its body's list of colliders. The first one's `prev` names the last one, so that a
    // body needs to know only its first.
    uint32_t next = kNoCollider, prev = kNoCollider;
};

} // namespace engine
