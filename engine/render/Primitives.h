#pragma once
// Creates scene objects that show a primitive mesh (a mesh filter and a mesh renderer with the default
// material). Other modules (physics) register a hook to add what else a primitive object carries.
#include <functional>
#include <string>

#include "engine/render/Mesh.h"

namespace engine {

class Scene;
class SceneObject;

SceneObject* CreatePrimitiveObject(Scene& scene, PrimitiveKind kind, SceneObject* parent = nullptr);
using PrimitiveHook = std::function<void(SceneObject&, PrimitiveKind)>;
void AddPrimitiveHook(PrimitiveHook hook);
const char* PrimitiveName(PrimitiveKind kind);

} // namespace engine
