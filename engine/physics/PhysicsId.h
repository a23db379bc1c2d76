#pragma once
// The handles a rigid body and a collider keep of their registration with the physics world. The world owns
// the records; a record freed and reused gets a new generation, so a handle kept past its record's release
// finds nothing.
#include <cstdint>

namespace engine {

template <class Record> struct RecordId {
    uint32_t index = 0;
    uint32_t generation = 0; // 0: none
    explicit operator bool() const { return generation != 0; }
    bool operator==(const RecordId&) const = default;
};

struct PhysicsObject;
struct ColliderRecord;
// A physics record: the Bullet object of a rigid body, or of a collider that stands alone.
using PhysicsId = RecordId<PhysicsObject>;
// A collider's registration: what it belongs to and its touching pairs.
using ColliderId = RecordId<ColliderRecord>;

} // namespace engine
