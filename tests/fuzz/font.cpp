// Font files: whatever the bytes, loading refuses them or gives a font whose glyphs, metrics and kerning
// can all be asked for.
#include "engine/ui/Font.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    SilenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto font = engine::Font::FromMemory(std::vector<uint8_t>(data, data + size), "fuzz.ttf");
    if (!font)
        return 0;
    font->GetMetrics(40);
    for (uint32_t cp : {0u, 32u, 65u, 66u, 67u, 97u, 0x4E2Du, 0xFFFFu, 0x1F600u})
        for (int px : {12, 48}) {
            font->GetGlyph(cp, px);
            font->Kerning(cp, 'A', px);
        }
    for (uint32_t cp = 0; cp < 128; ++cp)
        font->GetGlyph(cp, 20);
    return 0;
}
