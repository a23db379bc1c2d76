#pragma once
// What the audio module adds at assembly: its component classes with their operations, and audio clips as
// an asset kind.
#include "engine/assets/ResourceStore.h"
#include "engine/reflect/TypeInfo.h"

namespace engine {
void RegisterAudioModule(TypeRegistry& types, AssetKinds& kinds);
}
