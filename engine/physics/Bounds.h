#pragma once
// Colliders report their world box with the engine's one axis-aligned box type, shared with meshes.
#include "engine/render/Bounds.h"
