#pragma once
// What the shapes module adds at assembly: its component classes.
#include "engine/reflect/TypeInfo.h"

namespace engine {
void RegisterShapesModule(TypeRegistry& types);
}
