/*
 * Adds the physics component classes to the type registry passed in, each by its C++ type alone;
 * the records and the simulation are not touched, so no physics world need exist yet.
 */
#include "engine/physics/PhysicsModule.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/Rope.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

void RegisterPhysicsModule(TypeRegistry& types) {
    types.Add<BoxCollider>();
    types.Add<CapsuleCollider>();
    types.Add<Collider>();
    types.Add<MeshCollider>();
    types.Add<RigidBody>();
    types.Add<Rope>();
    types.Add<SphereCollider>();
}

} // namespace engine
