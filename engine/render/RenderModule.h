#pragma once
// What the render module adds at assembly: its component classes, materials (".mat" JSON files) and the
// built-in meshes ("primitive:Cube", "primitive:Sphere", ...) as asset kinds.
#include "engine/assets/ResourceStore.h"
#include "engine/reflect/TypeInfo.h"

namespace engine {
void RegisterRenderModule(TypeRegistry& types, AssetKinds& kinds);
}
