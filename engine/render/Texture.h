#pragma once
// An RGBA8 image in memory (sprites, font atlases, UI art). The renderer uploads it on first use and again
// whenever `version` changes.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct Texture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba; // width * height * 4, rows from the top
    uint64_t version = 1;
    bool smooth = true;
    unsigned gpuId = 0; // owned by the renderer
    uint64_t gpuVersion = 0;
};

} // namespace engine
