#pragma once
// Ready-made scene objects of the engine's primitive kinds: a unit cube with a box collider and a sphere of
// unit diameter with a sphere collider, both solid and without a rigid body.
#include <string>

namespace engine {

class Scene;
class SceneObject;

class Primitives {
  public:
    static SceneObject* CreateCube(Scene& scene, SceneObject* parent = nullptr, std::string name = "Cube");
    static SceneObject* CreateSphere(Scene& scene, SceneObject* parent = nullptr,
                                     std::string name = "Sphere");
};

} // namespace engine
