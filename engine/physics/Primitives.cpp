/*
 * Builds ready-made solid objects by creating a scene object under the given parent, adding one
 * collider with its default settings, and returning the pointer that the scene's CreateObject
 * gave.
 */
#include "engine/physics/Primitives.h"

#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

SceneObject* Primitives::CreateCube(Scene& scene, SceneObject* parent, std::string name) {
    SceneObject* o = scene.CreateObject(std::move(name), parent);
    o->Add<BoxCollider>();
    return o;
}

SceneObject* Primitives::CreateSphere(Scene& scene, SceneObject* parent, std::string name) {
    SceneObject* o = scene.CreateObject(std::move(name), parent);
    o->Add<SphereCollider>();
    return o;
}

} // namespace engine
