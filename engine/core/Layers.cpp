#include "engine/core/Layers.h"

namespace engine {

namespace {
const char* const kNames[32] = {"Default", "TransparentFX", "Ignore Raycast", "",    "Water", "UI", "",
                                "",        "Cube",          "Player",         "Wall"};
} // namespace

int LayerByName(std::string_view name) {
    if (name.empty())
        return -1;
    for (int i = 0; i < 32; ++i)
        if (kNames[i] && name == kNames[i])
            return i;
    return -1;
}

std::string LayerName(int layer) {
    return layer >= 0 && layer < 32 && kNames[layer] ? kNames[layer] : "";
}

} // namespace engine
