#pragma once
// What a collision notification tells the receiving side about the other party: its collider, its object
// (the other rigid body's object when it has one, else the collider's own), the deepest contact point, the
// normal pointing from the other party towards the receiver, and the receiver's velocity relative to the
// other.
#include "engine/math/Vec.h"

namespace engine {

class Collider;
class SceneObject;

struct Contact {
    Collider* collider = nullptr;
    SceneObject* otherObject = nullptr;
    Vec3 point;
    Vec3 normal;
    Vec3 relativeVelocity;
};

} // namespace engine
