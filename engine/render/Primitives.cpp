/*
 * Builds a scene object with a primitive's mesh and a renderer, then lets the registered hooks
 * extend it.
 */
#include "engine/render/Primitives.h"

#include <vector>

#include "engine/core/Scene.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

namespace {
std::vector<PrimitiveHook>& Hooks() {
    // Built on the first call, so a hook can be added even during static initialisation of another
    // source file.
    static std::vector<PrimitiveHook> h;
    return h;
}
} // namespace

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
    return "Primitive";
}

SceneObject* CreatePrimitiveObject(Scene& scene, PrimitiveKind kind, SceneObject* parent) {
    SceneObject* o = scene.CreateObject(PrimitiveName(kind), parent);
    o->Add<MeshFilter>()->mesh = Mesh::Primitive(kind);
    o->Add<MeshRenderer>();
    // Hooks run last, in the order added, and so find the mesh and renderer already in place.
    for (const PrimitiveHook& h : Hooks())
        h(*o, kind);
    return o;
}

void AddPrimitiveHook(PrimitiveHook hook) {
    Hooks().push_back(std::move(hook));
}

} // namespace engine
