#pragma once
// The axis-aligned box type is shared with the physics module, so that both can be used in one file.
#include "engine/physics/Bounds.h"
