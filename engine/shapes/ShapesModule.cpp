/*
 * Puts the rope line component into the type registry given.
 */
#include "engine/shapes/ShapesModule.h"

#include "engine/shapes/RopeLine.h"

namespace engine {

void RegisterShapesModule(TypeRegistry& types) {
    types.Add<RopeLine>();
}

} // namespace engine
