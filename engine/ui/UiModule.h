#pragma once
// What the UI module adds at assembly: its component classes, sprites (PNG and JPEG image files, with an
// optional ".sprite.json" sidecar) and fonts by name as asset kinds.
#include "engine/assets/ResourceStore.h"
#include "engine/reflect/TypeInfo.h"

namespace engine {
void RegisterUiModule(TypeRegistry& types, AssetKinds& kinds);
}
