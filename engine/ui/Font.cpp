/*
 * Turns characters into pictures in an atlas texture and gives the measures that place them. A
 * font holds a list of faces: the first supplies metrics and kerning, the later ones step in for
 * characters it lacks. GetGlyph looks in the cache, picks a face, finds room on a shelf,
 * rasterises and caches the result; Grow and Reset make room when the shelves are full. A face's
 * bytes go through FontFile before stb_truetype reads them, and shipped fonts are found by name in
 * a list of folders and kept for the run.
 */
#include "engine/ui/Font.h"

#include "engine/assets/ResourceStore.h"

#include <SDL.h>

#include <cmath>

#include "engine/core/FileAccess.h"
#include "engine/core/Log.h"
#include "engine/ui/FontFile.h"

#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

namespace engine {

namespace {
constexpr int kFirstAtlasSize = 512;
// Doubling takes the side from 512 through 1024 and 2048 to 4096, where growth stops.
constexpr int kLargestAtlasSize = 4096;
std::string g_DefaultFolder;

bool ReadFile(const std::string& path, std::vector<uint8_t>& out) {
    return ReadOutsideFile(path, out);
}
} // namespace

struct Font::Face {
    // Both `file` and `info` point into these bytes, so they must not be changed or reallocated
    // while the face lives.
    std::vector<uint8_t> data;
    FontFile file; // checked before the rasteriser sees any byte: it does no range checking of its own
    stbtt_fontinfo info;

    static std::unique_ptr<Face> Make(std::vector<uint8_t> bytes, const std::string& name) {
        auto f = std::make_unique<Face>();
        // The bytes move into their final place before the check, because the check and
        // stbtt_InitFont keep pointers to them.
        f->data = std::move(bytes);
        std::string problem;
        if (!f->file.Check(f->data, problem)) {
            LogError("font \"" + name + "\" is not a usable TrueType font: " + problem);
            return nullptr;
        }
        if (!stbtt_InitFont(&f->info, f->data.data(), static_cast<int>(f->file.FontStart()))) {
            LogError("font \"" + name + "\" is not a usable TrueType font");
            return nullptr;
        }
        // A kerning table that failed its check is switched off by clearing its offset, which the
        // rasteriser takes as absent; the font itself stays usable.
        if (!f->file.KernUsable())
            f->info.kern = 0;
        if (!f->file.PairPositioningUsable())
            f->info.gpos = 0;
        return f;
    }
};

// Defined here because the header only declares Face, and destroying the face list needs the whole
// type.
Font::~Font() = default;

std::shared_ptr<Font> Font::FromMemory(std::vector<uint8_t> data, std::string name) {
    auto face = Face::Make(std::move(data), name);
    if (!face)
        return nullptr;
    // The constructor is private, so std::make_shared could not call it.
    std::shared_ptr<Font> f(new Font());
    f->m_Faces.push_back(std::move(face));
    f->assetPath = std::move(name);
    f->m_Atlas = std::make_shared<Texture>();
    f->m_Atlas->width = f->m_Atlas->height = kFirstAtlasSize;
    f->m_Atlas->rgba.assign(static_cast<size_t>(kFirstAtlasSize) * kFirstAtlasSize * 4, 0);
    return f;
}

std::shared_ptr<Font> Font::Load(const std::string& path) {
    std::vector<uint8_t> data;
    if (!ReadFile(path, data)) {
        LogError("font \"" + path + "\" could not be opened");
        return nullptr;
    }
    return FromMemory(std::move(data), path);
}

// Faces are searched in the order they were added. Add them before the first GetGlyph: a character
// already cached as missing stays so until the atlas starts over.
bool Font::AddFallback(const std::string& path) {
    std::vector<uint8_t> data;
    if (!ReadFile(path, data)) {
        LogError("font \"" + path + "\" could not be opened");
        return false;
    }
    auto face = Face::Make(std::move(data), path);
    if (!face)
        return false;
    m_Faces.push_back(std::move(face));
    return true;
}

// Call this before the first Named or Default, since both remember their results, failures
// included.
void Font::SetDefaultFolder(std::string folder) {
    g_DefaultFolder = std::move(folder);
}

namespace {
constexpr const char* kDefaultName = "DejaVuSans";
constexpr const char* kChineseName = "DroidSansFallbackFull";

// Where the shipped fonts may be, in order.
std::vector<std::string> FontFolders() {
    std::vector<std::string> folders;
    if (!g_DefaultFolder.empty())
        folders.push_back(g_DefaultFolder);
    // Fonts ship beside the resource folder (assets/Fonts next to assets/Resources).
    if (ResourceStore* store = ResourceStore::Current())
        folders.push_back((store->Root().parent_path() / "Fonts").string());
    folders.push_back("assets/Fonts");
    if (char* base = SDL_GetBasePath()) {
        // SDL hands over a string that must be freed with SDL_free; it ends in a separator, so the
        // folders are appended without one.
        std::string b = base;
        SDL_free(base);
        folders.push_back(b + "assets/Fonts");
        folders.push_back(b + "../assets/Fonts");
        folders.push_back(b + "../../assets/Fonts");
    }
    return folders;
}

// Plain file names only: a font name never reaches outside the fonts folder.
bool SafeFontName(const std::string& name) {
    return !name.empty() && name.find_first_of("/\\") == std::string::npos && name != "." && name != "..";
}
} // namespace

std::shared_ptr<Font> Font::Default() {
    static std::shared_ptr<Font> font;
    static bool tried = false;
    if (tried)
        return font;
    tried = true;
    font = Named(kDefaultName);
    if (!font)
        LogError("the default fonts (Fonts/DejaVuSans.ttf) were not found; text is not drawn");
    return font;
}

std::shared_ptr<Font> Font::Named(const std::string& name) {
    static std::unordered_map<std::string, std::shared_ptr<Font>> loaded;
    if (auto it = loaded.find(name); it != loaded.end())
        return it->second;
    // The entry is made before loading, so a name that fails stays in the map as null and is
    // neither searched for nor logged again.
    std::shared_ptr<Font>& font = loaded[name];
    if (!SafeFontName(name)) {
        LogError("font name \"" + name + "\" is not a file name in the fonts folder");
        return font;
    }
    for (const std::string& folder : FontFolders()) {
        const std::string file = folder + "/" + name + ".ttf";
        if (!OutsideFileReadable(file))
            continue;
        // A file that is present but unusable leaves null here, and the search goes on to the next
        // folder.
        font = Load(file);
        if (!font)
            continue;
        font->assetPath = name;
        // The Chinese font does not become its own fallback. A missing fallback is logged, but the
        // font is still returned.
        if (name != kChineseName)
            font->AddFallback(folder + "/" + kChineseName + ".ttf");
        return font;
    }
    // Default logs its own message for this name.
    if (name != kDefaultName)
        LogError("font \"" + name + "\" was not found in the fonts folder (" + name + ".ttf)");
    return font;
}

// Measured from the main face alone, so line spacing does not depend on which fallbacks a text
// uses. At size 32 with 2048 units per em the scale is 1/64, and an ascent of 1920 units gives 30
// pixels.
Font::Metrics Font::GetMetrics(int pixelSize) const {
    const stbtt_fontinfo* info = &m_Faces.front()->info;
    int asc, desc, gap;
    stbtt_GetFontVMetrics(info, &asc, &desc, &gap);
    float s = stbtt_ScaleForMappingEmToPixels(info, static_cast<float>(pixelSize));
    return {asc * s, desc * s, gap * s};
}

float Font::Kerning(uint32_t a, uint32_t b, int pixelSize) const {
    const Face& face = *m_Faces.front();
    const int ga = face.file.GlyphIndex(a), gb = face.file.GlyphIndex(b);
    // A character the main face lacks is drawn from another face, and this face has no pair value
    // for it.
    if (ga == 0 || gb == 0)
        return 0;
    float s = stbtt_ScaleForMappingEmToPixels(&face.info, static_cast<float>(pixelSize));
    return stbtt_GetGlyphKernAdvance(&face.info, ga, gb) * s;
}

namespace {
uint64_t g_AtlasChanges = 0;
}

uint64_t Font::AtlasChanges() {
    return g_AtlasChanges;
}

// Empties the atlas at its present size. Glyph references handed out earlier dangle after this;
// the version causes a new upload, the generation a new text layout.
void Font::Reset() {
    ++g_AtlasChanges;
    m_Glyphs.clear();
    std::fill(m_Atlas->rgba.begin(), m_Atlas->rgba.end(), 0);
    m_ShelfX = m_ShelfY = 1;
    m_ShelfHeight = 0;
    ++m_Atlas->version;
    ++m_Generation;
}

void Font::Grow() {
    ++g_AtlasChanges;
    Texture& t = *m_Atlas;
    const int old = t.width, size = old * 2;
    std::vector<uint8_t> bigger(static_cast<size_t>(size) * size * 4, 0);
    // Copied row by row because the row length doubles. Glyphs keep their pixel positions, but
    // texture coordinates, being fractions of the size, change.
    for (int row = 0; row < t.height; ++row)
        std::copy_n(t.rgba.begin() + static_cast<long>(row) * old * 4, old * 4,
                    bigger.begin() + static_cast<long>(row) * size * 4);
    t.rgba = std::move(bigger);
    t.width = t.height = size;
    ++t.version;
}

// Packs boxes left to right on shelves, one pixel apart. In a 512 atlas, boxes 10 wide and 12 high
// start at x 1, 12, 23; after 46 of them the next would not fit, and a new shelf opens at y 14.
bool Font::Place(int w, int h, int& outX, int& outY) {
    for (;;) {
        const int size = m_Atlas->width;
        if (w + 2 > size || h + 2 > size)
            return false;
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
        if (size >= kLargestAtlasSize)
            return false;
        // Shelves keep their places when the atlas doubles; the new space opens to the right and below.
        Grow();
        m_ShelfY += m_ShelfHeight + 1;
        m_ShelfX = 1;
        m_ShelfHeight = 0;
    }
}

// The reference points into the glyph cache and lasts until a Reset, which a later GetGlyph may
// cause, so copy what must outlive the next call.
const Font::Glyph& Font::GetGlyph(uint32_t codepoint, int pixelSize) {
    const uint64_t key = (static_cast<uint64_t>(pixelSize) << 32) | codepoint;
    if (auto it = m_Glyphs.find(key); it != m_Glyphs.end())
        return it->second;
    // The first face that has the character draws it; when none has it, the main face's missing-glyph box.
    const stbtt_fontinfo* info = &m_Faces.front()->info;
    int index = 0;
    for (const auto& face : m_Faces)
        if (int i = face->file.GlyphIndex(codepoint); i != 0 && face->file.GlyphUsable(i)) {
            info = &face->info;
            index = i;
            break;
        }
    Glyph g;
    g.exists = index != 0;
    // The loop has already checked a glyph it picked; the missing-glyph box needs its own check,
    // and without it only the advance is used.
    const bool drawable = index != 0 || m_Faces.front()->file.GlyphUsable(0);
    // Taken after the face is chosen, as faces may differ in units per em.
    const float s = stbtt_ScaleForMappingEmToPixels(info, static_cast<float>(pixelSize));
    int adv, lsb;
    stbtt_GetGlyphHMetrics(info, index, &adv, &lsb);
    g.advance = adv * s;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    if (drawable)
        stbtt_GetGlyphBitmapBox(info, index, s, s, &x0, &y0, &x1, &y1);
    const int w = x1 - x0, h = y1 - y0;
    if (w > 0 && h > 0) {
        int ax, ay;
        // A full atlas is emptied and the glyph tried once more; if that fails too, it is cached
        // with its advance but no picture.
        if (!Place(w, h, ax, ay)) {
            Reset();
            if (!Place(w, h, ax, ay))
                return m_Glyphs[key] = g;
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
        // The rasteriser's y runs down and the glyph's runs up, so the ends swap: a box from -12
        // to 3 becomes -3 to 12.
        g.y0 = static_cast<float>(-y1);
        g.y1 = static_cast<float>(-y0);
        g.atlasX = ax;
        g.atlasY = ay;
        g.atlasW = w;
        g.atlasH = h;
    }
    // Stored last, because a Reset on the way would have cleared it.
    return m_Glyphs[key] = g;
}

} // namespace engine
