// PNG images: whatever the bytes, decoding refuses them or gives a texture within the size limit whose
// pixels fill it exactly.
#include "engine/render/PngFile.h"
#include "engine/render/Texture.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    SilenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto texture = engine::DecodePng(data, size, "fuzz.png");
    if (!texture)
        return 0;
    FUZZ_REQUIRE(texture->width >= 1 && texture->width <= engine::kMaxImageSide);
    FUZZ_REQUIRE(texture->height >= 1 && texture->height <= engine::kMaxImageSide);
    FUZZ_REQUIRE(texture->rgba.size() == static_cast<size_t>(texture->width) * texture->height * 4);
    return 0;
}
