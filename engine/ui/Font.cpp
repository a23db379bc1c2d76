#include "engine/ui/Font.h"

#include <SDL.h>

#include <cmath>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"

#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

namespace engine {

namespace {
constexpr int kFirstAtlasSize = 512;
constexpr int kLargestAtlasSize = 4096;
std::string g_DefaultPath;
} // namespace

struct Font::Impl {
    stbtt_fontinfo info;
};

Font::~Font() = default;

std::shared_ptr<Font> Font::FromMemory(std::vector<uint8_t> data, std::string name) {
    std::shared_ptr<Font> f(new Font());
    f->m_Data = std::move(data);
    f->m_Impl = std::make_unique<Impl>();
    int offset = f->m_Data.empty() ? -1 : stbtt_GetFontOffsetForIndex(f->m_Data.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&f->m_Impl->info, f->m_Data.data(), offset)) {
        LogError("font \"" + name + "\" is not a TrueType font");
        return nullptr;
    }
    f->assetPath = std::move(name);
    f->m_Atlas = std::make_shared<Texture>();
    f->m_Atlas->width = f->m_Atlas->height = kFirstAtlasSize;
    f->m_Atlas->rgba.assign(static_cast<size_t>(kFirstAtlasSize) * kFirstAtlasSize * 4, 0);
    return f;
}

std::shared_ptr<Font> Font::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        LogError("font \"" + path + "\" could not be opened");
        return nullptr;
    }
    std::vector<uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return FromMemory(std::move(data), path);
}

void Font::SetDefaultPath(std::string path) { g_DefaultPath = std::move(path); }

std::shared_ptr<Font> Font::Default() {
    static std::shared_ptr<Font> font;
    static bool tried = false;
    if (tried) return font;
    tried = true;
    const std::string rel = "Fonts/DroidSansFallbackFull.ttf";
    std::vector<std::string> candidates;
    if (!g_DefaultPath.empty()) candidates.push_back(g_DefaultPath);
    candidates.push_back("assets/" + rel);
    if (char* base = SDL_GetBasePath()) {
        std::string b = base;
        SDL_free(base);
        candidates.push_back(b + "assets/" + rel);
        candidates.push_back(b + "../assets/" + rel);
    }
    for (const std::string& c : candidates) {
        if (!std::ifstream(c, std::ios::binary)) continue;
        font = Load(c);
        if (font) return font;
    }
    LogError("the default font " + rel + " was not found; text is not drawn");
    return font;
}

Font::Metrics Font::GetMetrics(int pixelSize) const {
    int asc, desc, gap;
    stbtt_GetFontVMetrics(&m_Impl->info, &asc, &desc, &gap);
    float s = stbtt_ScaleForMappingEmToPixels(&m_Impl->info, static_cast<float>(pixelSize));
    return {asc * s, desc * s, gap * s};
}

float Font::Kerning(uint32_t a, uint32_t b, int pixelSize) const {
    float s = stbtt_ScaleForMappingEmToPixels(&m_Impl->info, static_cast<float>(pixelSize));
    return stbtt_GetCodepointKernAdvance(&m_Impl->info, static_cast<int>(a), static_cast<int>(b)) * s;
}

void Font::Reset() {
    m_Glyphs.clear();
    std::fill(m_Atlas->rgba.begin(), m_Atlas->rgba.end(), 0);
    m_ShelfX = m_ShelfY = 1;
    m_ShelfHeight = 0;
    ++m_Atlas->version;
    ++m_Generation;
}

void Font::Grow() {
    Texture& t = *m_Atlas;
    const int old = t.width, size = old * 2;
    std::vector<uint8_t> bigger(static_cast<size_t>(size) * size * 4, 0);
    for (int row = 0; row < t.height; ++row)
        std::copy_n(t.rgba.begin() + static_cast<long>(row) * old * 4, old * 4, bigger.begin() + static_cast<long>(row) * size * 4);
    t.rgba = std::move(bigger);
    t.width = t.height = size;
    ++t.version;
}

bool Font::Place(int w, int h, int& outX, int& outY) {
    for (;;) {
        const int size = m_Atlas->width;
        if (w + 2 > size || h + 2 > size) return false;
        if (m_ShelfX + w + 1 > size) {
            m_ShelfY += m_ShelfHeight + 1;
            m_ShelfX = 1;
            m_ShelfHeight = 0;
        }
        if (m_ShelfY + h + 1 <= size) {
            outX = m_ShelfX;
            outY = m_ShelfY;
            m_ShelfX += w + 1;
            m_ShelfHeight = std::max(m_ShelfHeight, h);
            return true;
        }
        if (size >= kLargestAtlasSize) return false;
        // Shelves keep their places when the atlas doubles; the new space opens to the right and below.
        Grow();
        m_ShelfY += m_ShelfHeight + 1;
        m_ShelfX = 1;
        m_ShelfHeight = 0;
    }
}

const Font::Glyph& Font::GetGlyph(uint32_t codepoint, int pixelSize) {
    const uint64_t key = (static_cast<uint64_t>(pixelSize) << 32) | codepoint;
    if (auto it = m_Glyphs.find(key); it != m_Glyphs.end()) return it->second;
    const stbtt_fontinfo* info = &m_Impl->info;
    Glyph g;
    const int index = stbtt_FindGlyphIndex(info, static_cast<int>(codepoint));
    g.exists = index != 0;
    const float s = stbtt_ScaleForMappingEmToPixels(info, static_cast<float>(pixelSize));
    int adv, lsb;
    stbtt_GetGlyphHMetrics(info, index, &adv, &lsb);
    g.advance = adv * s;
    int x0, y0, x1, y1;
    stbtt_GetGlyphBitmapBox(info, index, s, s, &x0, &y0, &x1, &y1);
    const int w = x1 - x0, h = y1 - y0;
    if (w > 0 && h > 0) {
        int ax, ay;
        if (!Place(w, h, ax, ay)) {
            Reset();
            if (!Place(w, h, ax, ay)) return m_Glyphs[key] = g;
        }
        std::vector<unsigned char> bitmap(static_cast<size_t>(w) * h);
        stbtt_MakeGlyphBitmap(info, bitmap.data(), w, h, w, s, s, index);
        Texture& t = *m_Atlas;
        for (int row = 0; row < h; ++row)
            for (int col = 0; col < w; ++col) {
                uint8_t* p = &t.rgba[(static_cast<size_t>(ay + row) * t.width + ax + col) * 4];
                p[0] = p[1] = p[2] = 255;
                p[3] = bitmap[static_cast<size_t>(row) * w + col];
            }
        ++t.version;
        g.x0 = static_cast<float>(x0);
        g.x1 = static_cast<float>(x1);
        g.y0 = static_cast<float>(-y1);
        g.y1 = static_cast<float>(-y0);
        g.atlasX = ax;
        g.atlasY = ay;
        g.atlasW = w;
        g.atlasH = h;
    }
    return m_Glyphs[key] = g;
}

} // namespace engine
