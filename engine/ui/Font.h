#pragma once
// A TrueType font whose glyphs are rasterised on demand, per pixel size, into one shared atlas texture
// (white, coverage in alpha). Characters the font lacks are taken from its fallback fonts, in order. The
// atlas grows as glyphs arrive; when it cannot grow any more it starts over and bumps its generation, so that
// cached text layouts know to rebuild.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/reflect/Field.h"
#include "engine/render/Texture.h"

namespace engine {

class Font : public Asset {
  public:
    static constexpr const char* kAssetKind = "font";

    struct Glyph {
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0; // box relative to the pen on the baseline, pixels, y up
        int atlasX = 0, atlasY = 0, atlasW = 0, atlasH = 0; // pixels of the atlas, from its top-left
        float advance = 0;
        bool exists = false; // the font has this character
    };
    struct Metrics {
        float ascent, descent, lineGap; // pixels for the size asked (descent is negative)
    };

    ~Font() override;
    // Null and one logged line when the file is missing or is not a font.
    static std::shared_ptr<Font> Load(const std::string& path);
    static std::shared_ptr<Font> FromMemory(std::vector<uint8_t> data, std::string name);
    // Adds a font to take characters from when this one lacks them; false (and a logged line) on failure.
    bool AddFallback(const std::string& path);
    // The fonts shipped with the game (assets/Fonts: DejaVuSans.ttf for Latin text with
    // DroidSansFallbackFull.ttf for Chinese), loaded once; null if absent.
    static std::shared_ptr<Font> Default();
    // A shipped font by its file name without extension (e.g. "DejaVuSans-Bold"), with the same Chinese
    // fallback, loaded once and shared; null and one logged line if absent. Text components name fonts so
    // in templates ("font": "DejaVuSans-Bold").
    static std::shared_ptr<Font> Named(const std::string& name);
    // The folder holding those fonts, when it is not assets/Fonts under the working or executable folder.
    static void SetDefaultFolder(std::string folder);

    const Glyph& GetGlyph(uint32_t codepoint, int pixelSize);
    Metrics GetMetrics(int pixelSize) const;
    float Kerning(uint32_t a, uint32_t b, int pixelSize) const;
    const std::shared_ptr<Texture>& Atlas() const { return m_Atlas; }
    uint64_t Generation() const { return m_Generation; }
    // How many times any font's atlas has grown or started over. Labels built before either, in the same
    // frame, hold texture coordinates of the old atlas, so a frame built across one is built again.
    static uint64_t AtlasChanges();

  private:
    Font() = default;
    bool Place(int w, int h, int& outX, int& outY);
    void Grow();
    void Reset();

    struct Face;
    std::vector<std::unique_ptr<Face>> m_Faces;
    std::shared_ptr<Texture> m_Atlas;
    std::unordered_map<uint64_t, Glyph> m_Glyphs;
    int m_ShelfX = 1, m_ShelfY = 1, m_ShelfHeight = 0;
    uint64_t m_Generation = 1;
};

} // namespace engine
