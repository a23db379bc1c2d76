#pragma once
// What the game adds to the engine at assembly: every component class of the game (its libraries included),
// and the operations that templates and timed calls reach by name. A new component class is one line here,
// types.Add<Class>(), beside the include of its header; a class left out fails the test that scans the
// sources for component classes.
#include "engine/reflect/TypeInfo.h"

void RegisterGameModule(engine::TypeRegistry& types);
