#pragma once
// Ready-made scene objects of the engine's primitive kinds. CreatePrimitiveObject shows a primitive mesh (a
// mesh filter and a mesh renderer with the default material); Primitives makes solid shapes for physics: a
// unit cube with a box collider and a sphere of unit diameter with a sphere collider, without a rigid body.
#include <string>

#include "engine/geometry/Mesh.h"

namespace engine {

class Scene;
class SceneObject;

SceneObject* CreatePrimitiveObject(Scene& scene, PrimitiveKind kind, SceneObject* parent = nullptr);
const char* PrimitiveName(PrimitiveKind kind);

class Primitives {
  public:
    static SceneObject* CreateCube(Scene& scene, SceneObject* parent = nullptr, std::string name = "Cube");
    static SceneObject* CreateSphere(Scene& scene, SceneObject* parent = nullptr,
                                     std::string name = "Sphere");
};

} // namespace engine
