#pragma once
// The first thing a ray met: the collider, the world point and surface normal, and the distance from the
// ray's origin.
#include "engine/math/Vec.h"

namespace engine {

class Collider;
class RigidBody;

struct RaycastHit {
    Collider* collider = nullptr;
    RigidBody* rigidBody = nullptr;
    Vec3 point;
    Vec3 normal;
    float distance = 0;
};

} // namespace engine
