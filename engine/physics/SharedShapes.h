#pragma once
// The shapes of the physics world's objects: boxes of one size share one Bullet shape (a block's thousands of
// cubes and their probes), counted by the shape's user index.
#include <btBulletCollisionCommon.h>

namespace engine::hooks {

// The shared box equal to a freshly built shape, which it replaces; other shapes are returned as they are.
btCollisionShape* Shared(btCollisionShape* s);
// The shared box of these half sizes and margin, found before one is allocated (made when there is none).
btBoxShape* SharedBox(const btVector3& half, btScalar margin);
// Gives a shape back: a shared box goes with its last user, any other shape (a compound with its children) at
// once.
void DestroyShape(btCollisionShape* s);

} // namespace engine::hooks
