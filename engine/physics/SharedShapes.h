#pragma once
// The shapes of the physics world's objects: boxes of one size share one Bullet shape (a block's thousands of
// cubes and their probes), counted by the shape's user index.
#include <btBulletCollisionCommon.h>

namespace engine::hooks {

// The shared box equal to a freshly built shape, which it replaces; other shapes are returned as they are.
btCollisionShape* Shared(btCollisionShape* s);
// Gives a shape back: a shared box goes with its last user, any other shape (a compound with its children) at
// once.
void DestroyShape(btCollisionShape* s);

} // namespace engine::hooks
