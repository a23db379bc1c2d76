#pragma once
// A debug dump of a scene object tree in the template file format, with every stored field of every
// component; references are written as the path of their target ("Root/Child" or "Root/Child#Class").
#include "engine/core/SceneObject.h"
#include "engine/reflect/Field.h"

namespace engine {

Json DumpTree(const SceneObject& root);

} // namespace engine
