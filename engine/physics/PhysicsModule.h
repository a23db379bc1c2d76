#pragma once
// What the physics module adds at assembly: its component classes.
#include "engine/reflect/TypeInfo.h"

namespace engine {
void RegisterPhysicsModule(TypeRegistry& types);
}
