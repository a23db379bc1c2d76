#pragma once
// A checked view of a TrueType file: the table directory and every table the rasteriser reads are checked
// to lie inside the bytes before it is handed any of them, characters are mapped to glyphs by a bounded
// reader of the character map, and each glyph outline is checked on first use (bounded reads, points inside
// the glyph's box, composites neither cyclic nor too deep). The rasteriser itself does no range checking, so
// nothing that fails here may reach it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class FontFile {
  public:
    // Checks `data` (which must outlive this view); false with a reason when it is not a usable TrueType
    // font.
    bool Check(const std::vector<uint8_t>& data, std::string& problem);

    uint32_t FontStart() const { return m_FontStart; }
    int GlyphCount() const { return m_NumGlyphs; }
    // The glyph of a character, or 0 when the font lacks it.
    int GlyphIndex(uint32_t codepoint) const;
    // True when the glyph's outline (and those of its components) can be rasterised safely.
    bool GlyphUsable(int glyph);
    // Whether the kerning tables passed their checks; a failed one is switched off, not the font.
    bool KernUsable() const { return m_KernOk; }
    bool PairPositioningUsable() const { return m_GposOk; }

  private:
    struct Bounds {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0; // the glyph's box, font units; every point lies inside it
        size_t vertices = 0;                // what the rasteriser allocates for the outline, at most
    };
    // TooDeep is kept apart from Bad: a glyph refused only because the walk reached it deep inside another
    // composite may still be usable on its own, so that verdict is not remembered.
    enum class Verdict { Ok, Bad, TooDeep };
    // Where the tables that only the checks read lie.
    struct RequiredTables {
        size_t head = 0, headEnd = 0, hhea = 0, hheaEnd = 0, hmtx = 0, hmtxEnd = 0, maxp = 0, maxpEnd = 0,
               locaEnd = 0;
    };
    // A composite's component: its flags, its glyph and its placement (a 2x2 matrix, then the offset).
    struct Component {
        uint16_t flags = 0;
        int child = 0;
        float m[6] = {1, 0, 0, 1, 0, 0};
    };
    bool CheckHeader(size_t& numTables, std::string& problem);
    int FindTable(const char* tag, size_t numTables, size_t& begin, size_t& end) const;
    bool FindRequiredTables(size_t numTables, RequiredTables& t, std::string& problem);
    bool CheckGlyphTables(const RequiredTables& t, std::string& problem);
    bool FindCharacterMap(std::string& problem);
    Verdict Walk(int glyph, int depth, Bounds& out);
    Verdict Outline(int glyph, int depth, Bounds& out);
    Verdict SimpleOutline(size_t begin, size_t end, size_t nc, Bounds& out) const;
    bool PointCount(size_t begin, size_t end, size_t nc, size_t& n) const;
    bool ReadFlags(size_t& at, size_t end, std::vector<uint8_t>& flags) const;
    bool ContoursStartWell(size_t begin, size_t nc, const std::vector<uint8_t>& flags) const;
    bool ReadCoordinates(size_t begin, size_t end, size_t& at, const std::vector<uint8_t>& flags,
                         std::vector<int16_t>& xs, std::vector<int16_t>& ys) const;
    Verdict CompositeOutline(size_t begin, size_t end, int depth, Bounds& out);
    bool ReadComponent(size_t begin, size_t end, size_t& at, Component& c) const;
    static bool Inside(const Bounds& box, long x, long y, int slack);
    static bool PlacedInside(const Bounds& box, const Bounds& cb, const float m[6]);
    bool CheckKern() const;
    bool CheckPairPositioning() const;
    bool GlyphRange(int glyph, size_t& begin, size_t& end) const;

    const uint8_t* m_Data = nullptr;
    size_t m_Size = 0;
    uint32_t m_FontStart = 0;
    size_t m_Cmap = 0, m_CmapEnd = 0, m_Subtable = 0;
    size_t m_Loca = 0, m_Glyf = 0, m_GlyfEnd = 0, m_Kern = 0, m_KernEnd = 0, m_Gpos = 0, m_GposEnd = 0;
    int m_NumGlyphs = 0;
    int m_LocaFormat = 0;
    bool m_KernOk = false, m_GposOk = false;
    // Per glyph: 0 not yet checked, 1 usable, 2 refused; with the outline's bounds once usable.
    std::vector<uint8_t> m_GlyphState;
    std::vector<Bounds> m_GlyphBounds;
};

} // namespace engine
