#pragma once
// Conversions between the engine's math types and Bullet's, for the physics sources only.
#include <BulletDynamics/Dynamics/btRigidBody.h>
#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

#include "engine/math/Quat.h"

namespace engine {

inline btVector3 ToBt(Vec3 v) {
    return {v.x, v.y, v.z};
}
inline btQuaternion ToBt(Quat q) {
    return {q.x, q.y, q.z, q.w};
}
inline Vec3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline Quat FromBt(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}
inline btTransform ToBt(Vec3 p, Quat q) {
    return btTransform(ToBt(q), ToBt(p));
}
// The rigid body behind a collision object, or null (also for no object at all).
inline btRigidBody* AsBody(btCollisionObject* o) {
    return o ? btRigidBody::upcast(o) : nullptr;
}

} // namespace engine
