/*
 * Registers the tests' own component class with a type registry.
 */
#include "support/FixtureTypes.h"

HOP_REGISTER(TplThing)

void RegisterFixtureTypes(engine::TypeRegistry& types) {
    types.Add<TplThing>();
}
