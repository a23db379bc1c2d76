/*
 * Makes two kinds of object: CreatePrimitiveObject gives one that is seen, with a mesh and a
 * renderer but no collider, while CreateCube and CreateSphere give one that only collides, with no
 * mesh.
 */
#include "engine/shapes/Primitives.h"

#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

const char* PrimitiveName(PrimitiveKind kind) {
    switch (kind) {
    case PrimitiveKind::Cube:
        return "Cube";
    case PrimitiveKind::Sphere:
        return "Sphere";
    case PrimitiveKind::Capsule:
        return "Capsule";
    case PrimitiveKind::Cylinder:
        return "Cylinder";
    case PrimitiveKind::Quad:
        return "Quad";
    }
    // Reached only by a value outside the enumerators above, since the switch has no default.
    return "Primitive";
}

SceneObject* CreatePrimitiveObject(Scene& scene, PrimitiveKind kind, SceneObject* parent) {
    SceneObject* o = scene.CreateObject(PrimitiveName(kind), parent);
    o->Add<MeshFilter>()->mesh = Mesh::Primitive(kind);
    o->Add<MeshRenderer>();
    return o;
}

SceneObject* Primitives::CreateCube(Scene& scene, SceneObject* parent, std::string name) {
    SceneObject* o = scene.CreateObject(std::move(name), parent);
    // The collider is left with its default settings.
    o->Add<BoxCollider>();
    return o;
}

SceneObject* Primitives::CreateSphere(Scene& scene, SceneObject* parent, std::string name) {
    SceneObject* o = scene.CreateObject(std::move(name), parent);
    o->Add<SphereCollider>();
    return o;
}

} // namespace engine
