/*
 * Checks the bytes of a TrueType font before stb_truetype reads them, and maps characters to glyph
 * numbers. Check runs first: it finds the tables, keeps their places as offsets into the caller's
 * bytes, and settles whether the kerning tables may be used. GlyphIndex and GlyphUsable rely on
 * those offsets, so they need a Check that returned true and bytes that are still in place.
 * Outlines are checked when a glyph is first asked for, and the verdict is remembered per glyph;
 * composites walk down through their components.
 */
#include "engine/ui/FontFile.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr int kMaxComponentDepth = 8;     // composite glyphs inside composite glyphs
constexpr size_t kMaxVertices = 1u << 20; // points of one glyph with all its components
constexpr int kBoxSlack = 2;              // font units a composite's points may stray past its box (rounding)

// Font files store numbers with the high byte first: bytes 1, 2 give 258. The caller has checked
// that the bytes are there.
uint16_t U16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] << 8 | p[1]);
}
// The same two bytes read as signed: 0xFFFF gives -1.
int16_t S16(const uint8_t* p) {
    return static_cast<int16_t>(U16(p));
}
uint32_t U32(const uint8_t* p) {
    // The bytes are widened before shifting, since a byte promoted to int could overflow when
    // shifted by 24.
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
           static_cast<uint32_t>(p[2]) << 8 | p[3];
}
uint32_t Tag(const char* t) {
    return U32(reinterpret_cast<const uint8_t*>(t));
}

// True when [off, off + len) lies inside [begin, end).
bool Within(size_t begin, size_t end, size_t off, size_t len) {
    // Compares with the space left instead of adding `off` and `len`, so a huge length cannot wrap
    // round. With an end of 100 and an offset of 90, a length of 10 passes and 11 fails.
    return off >= begin && off <= end && len <= end - off;
}
} // namespace

// The font is checked in phases: its header and table directory, the tables the rasteriser needs, the glyph
// metrics and index, the character map, then the optional kerning tables.
bool FontFile::Check(const std::vector<uint8_t>& data, std::string& problem) {
    // Only the pointer is kept, so the vector must outlive this object and keep its storage.
    m_Data = data.data();
    m_Size = data.size();
    size_t numTables = 0;
    RequiredTables t;
    // The phases run in this order because each reads fields whose presence the one before has
    // established.
    if (!CheckHeader(numTables, problem) || !FindRequiredTables(numTables, t, problem) ||
        !CheckGlyphTables(t, problem) || !FindCharacterMap(problem))
        return false;
    // Cleared first, so an absent table reads as offset 0 and nothing is left from an earlier
    // Check.
    m_Kern = m_KernEnd = m_Gpos = m_GposEnd = 0;
    // An absent table (0) counts as usable, since there is nothing to read; one outside the file
    // (-1) does not. Neither outcome rejects the font.
    m_KernOk = FindTable("kern", numTables, m_Kern, m_KernEnd) >= 0 && CheckKern();
    m_GposOk = FindTable("GPOS", numTables, m_Gpos, m_GposEnd) >= 0 && CheckPairPositioning();
    const size_t glyphs = static_cast<size_t>(m_NumGlyphs);
    // One state and one box per glyph, with 0 meaning not looked at yet.
    m_GlyphState.assign(glyphs, 0);
    m_GlyphBounds.assign(glyphs, {});
    return true;
}

// The file's header (a collection's first font), its version and a whole table directory.
bool FontFile::CheckHeader(size_t& numTables, std::string& problem) {
    const uint8_t* d = m_Data;
    if (m_Size < 12) {
        problem = "too short to be a font";
        return false;
    }
    m_FontStart = 0;
    if (U32(d) == Tag("ttcf")) {
        // A collection stores the offset of its first font at byte 12, so 16 bytes are needed
        // before reading it.
        if (m_Size < 16) {
            problem = "the font collection's header is cut off";
            return false;
        }
        m_FontStart = U32(d + 12);
    }
    const size_t fs = m_FontStart;
    // The offset came from the file, so the font's own 12-byte header is checked again from there.
    if (!Within(0, m_Size, fs, 12)) {
        problem = "the font's header lies outside the file";
        return false;
    }
    const uint32_t version = U32(d + fs);
    if (version == Tag("OTTO")) {
        problem = "has no TrueType outlines";
        return false;
    }
    if (version != 0x00010000u && version != Tag("true") && version != 0x31000000u) {
        problem = "is not a TrueType font";
        return false;
    }
    numTables = U16(d + fs + 4);
    // The directory has 16 bytes per table after the header: 10 tables need 172 bytes from the
    // font's start.
    if (!Within(0, m_Size, fs + 12, 16 * numTables)) {
        problem = "the table directory is cut off";
        return false;
    }
    return true;
}

// A table of the directory: 1 when found inside the file, 0 when absent, -1 when it lies outside the file.
// The first entry of a tag is the one the rasteriser uses; an offset of 0 counts as absent.
int FontFile::FindTable(const char* tag, size_t numTables, size_t& begin, size_t& end) const {
    // The directory must have passed CheckHeader. Use `begin` and `end` only when the result is 1:
    // a table outside the file still sets `begin` and leaves `end` alone.
    const uint8_t* d = m_Data;
    const size_t fs = m_FontStart;
    for (size_t i = 0; i < numTables; ++i) {
        const uint8_t* e = d + fs + 12 + 16 * i;
        if (U32(e) != Tag(tag))
            continue;
        // Table offsets count from the start of the file, not of the font, which matters in a
        // collection.
        begin = U32(e + 8);
        const size_t len = U32(e + 12);
        if (begin == 0)
            return 0;
        if (!Within(0, m_Size, begin, len))
            return -1;
        end = begin + len;
        return 1;
    }
    return 0;
}

bool FontFile::FindRequiredTables(size_t numTables, RequiredTables& t, std::string& problem) {
    // Each row ties a tag to where its range goes and to the least length that covers the fixed
    // fields read later: 36 bytes of \"hhea\" cover the metric count at byte 34. \"glyf\" may be
    // empty, as a font can have no outlines.
    const struct {
        const char* tag;
        size_t *begin, *end;
        size_t least;
    } required[] = {{"cmap", &m_Cmap, &m_CmapEnd, 4},  {"head", &t.head, &t.headEnd, 54},
                    {"hhea", &t.hhea, &t.hheaEnd, 36}, {"hmtx", &t.hmtx, &t.hmtxEnd, 4},
                    {"maxp", &t.maxp, &t.maxpEnd, 6},  {"loca", &m_Loca, &t.locaEnd, 4},
                    {"glyf", &m_Glyf, &m_GlyfEnd, 0}};
    for (const auto& r : required) {
        const int found = FindTable(r.tag, numTables, *r.begin, *r.end);
        // The result is tested before the length, because `end` is not set when the table was not
        // found.
        if (found <= 0 || *r.end - *r.begin < r.least) {
            problem = std::string(found < 0 ? "its \"" : "it lacks a whole \"") + r.tag +
                      (found < 0 ? "\" table lies outside the file" : "\" table");
            return false;
        }
    }
    return true;
}

// Units per em, the glyph index's format and length, and metrics for every glyph.
bool FontFile::CheckGlyphTables(const RequiredTables& t, std::string& problem) {
    const uint8_t* d = m_Data;
    const int unitsPerEm = U16(d + t.head + 18);
    // The rasteriser divides by this number to get its scale, so zero must not get through.
    if (unitsPerEm < 16 || unitsPerEm > 16384) {
        problem = "its units per em are out of range";
        return false;
    }
    m_LocaFormat = U16(d + t.head + 50);
    if (m_LocaFormat > 1) {
        problem = "its glyph index format is unknown";
        return false;
    }
    m_NumGlyphs = U16(d + t.maxp + 4);
    const size_t metrics = U16(d + t.hhea + 34);
    const size_t glyphs = static_cast<size_t>(m_NumGlyphs);
    // The first `metrics` glyphs have 4 bytes each, an advance and a bearing; the rest have a
    // 2-byte bearing and share the last advance. 100 glyphs with 80 metrics need 320 + 40 = 360
    // bytes.
    if (m_NumGlyphs == 0 || metrics == 0 ||
        t.hmtxEnd - t.hmtx < 4 * metrics + 2 * (glyphs > metrics ? glyphs - metrics : 0)) {
        problem = "its glyph metrics are cut off";
        return false;
    }
    // There is one entry more than glyphs, because a glyph ends where the next begins: 100 glyphs
    // need 202 bytes in the short format or 404 in the long one.
    if (t.locaEnd - m_Loca < (glyphs + 1) * (m_LocaFormat ? 4 : 2)) {
        problem = "its glyph index is cut off";
        return false;
    }
    return true;
}

// The character map the rasteriser would pick: the last Unicode one, in a format the reader knows.
bool FontFile::FindCharacterMap(std::string& problem) {
    const uint8_t* d = m_Data;
    const size_t encodings = U16(d + m_Cmap + 2);
    if (!Within(m_Cmap, m_CmapEnd, m_Cmap + 4, 8 * encodings)) {
        problem = "its character map is cut off";
        return false;
    }
    m_Subtable = 0;
    for (size_t i = 0; i < encodings; ++i) {
        const uint8_t* e = d + m_Cmap + 4 + 8 * i;
        const int platform = U16(e), encoding = U16(e + 2);
        // The loop does not stop at a match, so a later one replaces it. This choice must stay the
        // same as the rasteriser's, or the two would number glyphs differently.
        if (platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10)))
            m_Subtable = m_Cmap + U32(e + 4);
    }
    // Just the 2-byte format number is checked here; GlyphIndex checks the rest as it reads.
    if (m_Subtable == 0 || !Within(m_Cmap, m_CmapEnd, m_Subtable, 2)) {
        problem = "it has no Unicode character map";
        return false;
    }
    const int format = U16(d + m_Subtable);
    if (format != 0 && format != 4 && format != 6 && format != 12 && format != 13) {
        problem = "its character map has an unsupported format";
        return false;
    }
    return true;
}

// Returns 0 for a character the font lacks, which makes Font try its next face. Each format checks
// its own reads against the end of the character map table.
int FontFile::GlyphIndex(uint32_t cp) const {
    const uint8_t* d = m_Data;
    const size_t s = m_Subtable, end = m_CmapEnd;
    // Wider than 32 bits so that adding a character's place in its group to the group's first
    // glyph cannot wrap.
    uint64_t glyph = 0;
    switch (U16(d + s)) {
    case 0:
        // One byte per character after a 6-byte header, for the first 256 characters.
        if (cp < 256 && Within(s, end, s + 6 + cp, 1))
            glyph = d[s + 6 + cp];
        break;
    case 6: {
        if (!Within(s, end, s, 10))
            return 0;
        // One unbroken run of characters: with a first of 32, character 65 is entry 33, at byte 10
        // + 66 = 76.
        const uint32_t first = U16(d + s + 6), count = U16(d + s + 8);
        if (cp >= first && cp - first < count && Within(s, end, s + 10 + 2 * (cp - first), 2))
            glyph = U16(d + s + 10 + 2 * (cp - first));
        break;
    }
    case 4: {
        // This format holds 16-bit characters, so larger ones cannot be in it.
        if (cp > 0xffff || !Within(s, end, s, 14))
            return 0;
        // The field holds twice the number of segments.
        const size_t segments = U16(d + s + 6) / 2;
        // A 14-byte header, four arrays of 2 bytes per segment, and 2 unused bytes between the
        // ends and the starts make up 16 + 8 per segment.
        if (segments == 0 || !Within(s, end, s, 16 + 8 * segments))
            return 0;
        const size_t ends = s + 14, starts = s + 16 + 2 * segments, deltas = starts + 2 * segments,
                     offsets = deltas + 2 * segments;
        size_t lo = 0, hi = segments; // the first segment whose end is at or past the character
        while (lo < hi) {
            const size_t mid = (lo + hi) / 2;
            if (U16(d + ends + 2 * mid) < cp)
                lo = mid + 1;
            else
                hi = mid;
        }
        if (lo == segments)
            return 0;
        const uint32_t start = U16(d + starts + 2 * lo);
        // The character may fall in the gap before the segment that was found.
        if (cp < start || cp > U16(d + ends + 2 * lo))
            return 0;
        const uint16_t delta = U16(d + deltas + 2 * lo);
        const size_t rangeOffset = U16(d + offsets + 2 * lo);
        if (rangeOffset == 0) {
            // The sum wraps at 65536, which is how a delta moves downwards: character 65 with
            // delta 65475 gives glyph 4.
            glyph = static_cast<uint16_t>(cp + delta);
        } else {
            // The range offset counts from the place of its own field, hence `offsets + 2 * lo`. A
            // character two past the segment's start lies 4 bytes further on.
            const size_t at = offsets + 2 * lo + rangeOffset + 2 * (cp - start);
            if (!Within(s, end, at, 2))
                return 0;
            glyph = U16(d + at);
            // A stored 0 means no glyph and stays 0; adding the delta would turn it into some
            // other glyph.
            if (glyph != 0)
                glyph = static_cast<uint16_t>(glyph + delta);
        }
        break;
    }
    case 12:
    case 13: {
        if (!Within(s, end, s, 16))
            return 0;
        // The stated count is cut to what fits in the table at 12 bytes a group, so the search
        // stays within it.
        const size_t groups = std::min<size_t>(U32(d + s + 12), (end - s - 16) / 12);
        size_t lo = 0, hi = groups;
        while (lo < hi) {
            const size_t mid = (lo + hi) / 2;
            const uint8_t* g = d + s + 16 + 12 * mid;
            if (cp < U32(g))
                hi = mid;
            else if (cp > U32(g + 4))
                lo = mid + 1;
            else {
                glyph = U32(g + 8);
                // Format 12 numbers a group's glyphs in a row, format 13 gives them all the same
                // one. For a group from 100 with glyph 50, character 103 gives 53 or 50.
                if (U16(d + s) == 12)
                    glyph += cp - U32(g);
                break;
            }
        }
        break;
    }
    default:
        return 0;
    }
    // A number past the last glyph becomes 0, so the result can index the per-glyph tables.
    return glyph < static_cast<uint64_t>(m_NumGlyphs) ? static_cast<int>(glyph) : 0;
}

// Needs a glyph number below the glyph count. Equal ends mean a glyph without an outline.
bool FontFile::GlyphRange(int glyph, size_t& begin, size_t& end) const {
    const uint8_t* d = m_Data;
    size_t a, b;
    if (m_LocaFormat == 0) {
        // The short format stores half the offset: 150 stands for byte 300.
        a = 2u * U16(d + m_Loca + 2 * glyph);
        b = 2u * U16(d + m_Loca + 2 * glyph + 2);
    } else {
        a = U32(d + m_Loca + 4 * glyph);
        b = U32(d + m_Loca + 4 * glyph + 4);
    }
    // The range must not run backwards and must end inside the outline table.
    if (a > b || b > m_GlyfEnd - m_Glyf)
        return false;
    begin = m_Glyf + a;
    end = m_Glyf + b;
    return true;
}

// The way in to the outline check, from depth 0. The range test protects the state table, which
// Walk indexes without looking.
bool FontFile::GlyphUsable(int glyph) {
    if (glyph < 0 || glyph >= m_NumGlyphs)
        return false;
    Bounds b;
    return Walk(glyph, 0, b) == Verdict::Ok;
}

FontFile::Verdict FontFile::Walk(int glyph, int depth, Bounds& out) {
    // States: 0 not known, 1 good with its box stored, 2 bad, 3 being walked now. Meeting 3 means
    // the glyph contains itself.
    if (m_GlyphState[glyph] == 1) {
        out = m_GlyphBounds[glyph];
        return Verdict::Ok;
    }
    if (m_GlyphState[glyph] == 2)
        return Verdict::Bad;
    if (m_GlyphState[glyph] == 3 || depth > kMaxComponentDepth)
        return Verdict::TooDeep; // a glyph among its own components, or nesting past the limit
    m_GlyphState[glyph] = 3;
    const Verdict v = Outline(glyph, depth, out);
    // Back to unknown first, because a component that was too deep under one parent may be fine on
    // its own. That verdict becomes final only when the walk began at this glyph, at depth 0.
    m_GlyphState[glyph] = 0;
    if (v == Verdict::Ok) {
        m_GlyphState[glyph] = 1;
        m_GlyphBounds[glyph] = out;
    } else if (v == Verdict::Bad || depth == 0) {
        m_GlyphState[glyph] = 2;
    }
    return v;
}

// A glyph's outline in phases: its range and box, then its points (a simple glyph) or its components (a
// composite).
FontFile::Verdict FontFile::Outline(int glyph, int depth, Bounds& out) {
    const uint8_t* d = m_Data;
    size_t begin, end;
    if (!GlyphRange(glyph, begin, end))
        return Verdict::Bad;
    out = Bounds();
    if (begin == end)
        return Verdict::Ok; // no outline (a space)
    // Ten bytes hold the contour count and the four sides of the box.
    if (end - begin < 10)
        return Verdict::Bad;
    const int contours = S16(d + begin);
    out.x0 = S16(d + begin + 2);
    out.y0 = S16(d + begin + 4);
    out.x1 = S16(d + begin + 6);
    out.y1 = S16(d + begin + 8);
    if (out.x0 > out.x1 || out.y0 > out.y1)
        return Verdict::Bad;
    // A positive count is a simple glyph, zero has no points to check, and a negative one marks a
    // composite.
    if (contours > 0)
        return SimpleOutline(begin, end, static_cast<size_t>(contours), out);
    if (contours == 0)
        return Verdict::Ok;
    return CompositeOutline(begin, end, depth, out);
}

bool FontFile::Inside(const Bounds& box, long x, long y, int slack) {
    // The rasteriser sizes the bitmap from the glyph's stated box, so points have to keep to it.
    // With a right side of 500 and a slack of 2, 502 passes and 503 does not.
    return x >= box.x0 - slack && x <= box.x1 + slack && y >= box.y0 - slack && y <= box.y1 + slack;
}

// A simple glyph: contour ends, instructions, flags, then coordinates, every point inside the box.
FontFile::Verdict FontFile::SimpleOutline(size_t begin, size_t end, size_t nc, Bounds& out) const {
    const uint8_t* d = m_Data;
    size_t n = 0;
    if (!PointCount(begin, end, nc, n))
        return Verdict::Bad;
    size_t at = begin + 10 + 2 * nc;
    // PointCount has already made sure of these two bytes along with the contour ends.
    const size_t instructions = U16(d + at);
    at += 2;
    if (!Within(begin, end, at, instructions))
        return Verdict::Bad;
    at += instructions;
    std::vector<uint8_t> flags(n);
    // `at` moves past the flags here, and the coordinates start where it stops. The contour check
    // needs the flags filled in.
    if (!ReadFlags(at, end, flags) || !ContoursStartWell(begin, nc, flags))
        return Verdict::Bad;
    std::vector<int16_t> xs(n), ys(n);
    if (!ReadCoordinates(begin, end, at, flags, xs, ys))
        return Verdict::Bad;
    for (size_t i = 0; i < n; ++i)
        if (!Inside(out, xs[i], ys[i], 0))
            return Verdict::Bad;
    // An upper bound that leaves two extra vertices per contour for starting and closing it.
    out.vertices = n + 2 * nc;
    return Verdict::Ok;
}

// The number of points: one past the last contour's end; the ends must rise.
bool FontFile::PointCount(size_t begin, size_t end, size_t nc, size_t& n) const {
    const uint8_t* d = m_Data;
    const size_t at = begin + 10;
    if (!Within(begin, end, at, 2 * nc + 2))
        return false;
    // Starting from -1 lets the first contour end at point 0. Ends of 3 and 7 give 8 points.
    int last = -1;
    for (size_t c = 0; c < nc; ++c) {
        const int e = U16(d + at + 2 * c);
        if (e <= last)
            return false; // contour ends must rise
        last = e;
    }
    n = static_cast<size_t>(last) + 1;
    return true;
}

// The points' flags, with their repeat counts.
bool FontFile::ReadFlags(size_t& at, size_t end, std::vector<uint8_t>& flags) const {
    const uint8_t* d = m_Data;
    const size_t n = flags.size();
    for (size_t i = 0; i < n;) {
        if (at >= end)
            return false;
        const uint8_t f = d[at++];
        size_t repeat = 0;
        // Bit 8 says that the next byte is a repeat count: a count of 3 fills four entries in all.
        if (f & 8) {
            if (at >= end)
                return false;
            repeat = d[at++];
        }
        // Repeats that would run past the last point are dropped, so the vector is not overrun.
        for (size_t k = 0; k <= repeat && i < n; ++k)
            flags[i++] = f;
    }
    return true;
}

// A contour that starts off the curve takes its next point as well; a one-point one has none.
bool FontFile::ContoursStartWell(size_t begin, size_t nc, const std::vector<uint8_t>& flags) const {
    const uint8_t* d = m_Data;
    // `first` stays within the flags because PointCount has shown that the ends rise and that the
    // last one is the last point.
    for (size_t c = 0, first = 0; c < nc; ++c) {
        const size_t e = U16(d + begin + 10 + 2 * c);
        if (!(flags[first] & 1) && first == e)
            return false;
        first = e + 1;
    }
    return true;
}

// Coordinates are accumulated as the rasteriser does.
bool FontFile::ReadCoordinates(size_t begin, size_t end, size_t& at, const std::vector<uint8_t>& flags,
                               std::vector<int16_t>& xs, std::vector<int16_t>& ys) const {
    const uint8_t* d = m_Data;
    const size_t n = flags.size();
    // All x values come first, then all y values, each stored as the change from the point before.
    for (int axis = 0; axis < 2; ++axis) {
        const uint8_t shortBit = axis == 0 ? 2 : 4, sameBit = axis == 0 ? 16 : 32;
        int32_t v = 0;
        for (size_t i = 0; i < n; ++i) {
            // A short change is one byte of size with its sign in the other bit: from 100, a byte
            // of 20 with that bit clear gives 80.
            if (flags[i] & shortBit) {
                if (at >= end)
                    return false;
                const int32_t delta = d[at++];
                v += (flags[i] & sameBit) ? delta : -delta;
            } else if (!(flags[i] & sameBit)) {
                if (!Within(begin, end, at, 2))
                    return false;
                v += S16(d + at);
                at += 2;
            }
            (axis == 0 ? xs : ys)[i] = static_cast<int16_t>(v);
        }
    }
    return true;
}

// A composite: components placed by offsets and optional scales, as the rasteriser reads them; each
// component's box, placed, lies inside the composite's.
FontFile::Verdict FontFile::CompositeOutline(size_t begin, size_t end, int depth, Bounds& out) {
    size_t at = begin + 10;
    for (bool more = true; more;) {
        Component c;
        if (!ReadComponent(begin, end, at, c))
            return Verdict::Bad;
        // Bit 0x20 says that another component follows. It is taken before the `continue` lines
        // below, which go straight to the loop's test.
        more = (c.flags & 0x20) != 0;
        if (c.child >= m_NumGlyphs)
            continue; // the rasteriser skips it
        Bounds cb;
        const Verdict v = Walk(c.child, depth + 1, cb);
        // The verdict goes up unchanged, so that Walk can tell a component that is bad from one
        // that was merely too deep here.
        if (v != Verdict::Ok)
            return v;
        if (cb.vertices == 0)
            continue;
        out.vertices += cb.vertices;
        // Nesting multiplies points: three levels of ten copies each turn 50 points into 50,000.
        // The limit bounds what the rasteriser has to build.
        if (out.vertices > kMaxVertices || !PlacedInside(out, cb, c.m))
            return Verdict::Bad;
    }
    return Verdict::Ok;
}

// One component record: its flags, glyph, offset and scale.
bool FontFile::ReadComponent(size_t begin, size_t end, size_t& at, Component& c) const {
    const uint8_t* d = m_Data;
    if (!Within(begin, end, at, 4))
        return false;
    const uint16_t f = U16(d + at);
    c.flags = f;
    c.child = U16(d + at + 2);
    at += 4;
    if (!(f & 2))
        return false; // components placed by matching points are not supported
    // The first four numbers scale and turn, the last two shift.
    float* m = c.m;
    // Bit 1 chooses 2-byte offsets over single bytes.
    const size_t argBytes = (f & 1) ? 4 : 2;
    if (!Within(begin, end, at, argBytes))
        return false;
    if (f & 1) {
        m[4] = S16(d + at);
        m[5] = S16(d + at + 2);
    } else {
        // The byte is signed: 0xF6 is -10.
        m[4] = static_cast<int8_t>(d[at]);
        m[5] = static_cast<int8_t>(d[at + 1]);
    }
    at += argBytes;
    // Scales are fixed-point with 16384 as one, so 8192 gives 0.5. `at` is captured by reference,
    // so read the scales before moving it.
    auto scale = [&](size_t k) { return S16(d + at + 2 * k) / 16384.0f; };
    // One scale for both axes, one for each axis, or a full set of four; the first bit found set
    // decides how many bytes are read.
    if (f & 8) {
        if (!Within(begin, end, at, 2))
            return false;
        m[0] = m[3] = scale(0);
        at += 2;
    } else if (f & 0x40) {
        if (!Within(begin, end, at, 4))
            return false;
        m[0] = scale(0);
        m[3] = scale(1);
        at += 4;
    } else if (f & 0x80) {
        if (!Within(begin, end, at, 8))
            return false;
        for (int k = 0; k < 4; ++k)
            m[k] = scale(static_cast<size_t>(k));
        at += 8;
    }
    return true;
}

// The corners of a component's box, placed as the rasteriser places them, lie inside the composite's box.
bool FontFile::PlacedInside(const Bounds& box, const Bounds& cb, const float m[6]) {
    // The placed point, shift included, is multiplied by these lengths. With a scale of 0.5 and a
    // shift of 20, x 100 gives 0.5 * (50 + 20) = 35. Keep this in step with the rasteriser, or the
    // box test would judge other points than it draws.
    const float sx = std::sqrt(m[0] * m[0] + m[1] * m[1]), sy = std::sqrt(m[2] * m[2] + m[3] * m[3]);
    // Four corners are enough, since scaling, turning and shifting keep the box's points between
    // them. Bit 1 of the counter picks x and bit 2 picks y.
    for (int corner = 0; corner < 4; ++corner) {
        const float x = static_cast<float>(corner & 1 ? cb.x1 : cb.x0);
        const float y = static_cast<float>(corner & 2 ? cb.y1 : cb.y0);
        const float tx = sx * (m[0] * x + m[2] * y + m[4]), ty = sy * (m[1] * x + m[3] * y + m[5]);
        // Tested before the conversion to whole numbers, which is undefined for floats out of
        // range. Written as a negated \"less than\" so that a value that is not a number fails as
        // well.
        if (!(std::fabs(tx) < 32767.f && std::fabs(ty) < 32767.f) ||
            !Inside(box, static_cast<long>(tx), static_cast<long>(ty), kBoxSlack))
            return false;
    }
    return true;
}

// True means that the table may be left to the rasteriser, not that it holds any kerning. Tables
// the reader gives up on early pass once the fields it looks at are there.
bool FontFile::CheckKern() const {
    if (m_Kern == 0)
        return true;
    const uint8_t* d = m_Data;
    const size_t k = m_Kern, end = m_KernEnd;
    if (!Within(k, end, k, 4))
        return false;
    if (U16(d + k + 2) < 1)
        return true;
    if (!Within(k, end, k, 12))
        return false;
    if (U16(d + k + 8) != 1)
        return true;
    // Pairs take 6 bytes each from byte 18: 100 pairs need 600 bytes there.
    return Within(k, end, k + 18, 6u * U16(d + k + 10));
}

// Follows every path the pair-adjustment reader may take through the table, with the largest index each
// step can produce, and checks that each read stays inside the table.
bool FontFile::CheckPairPositioning() const {
    if (m_Gpos == 0)
        return true;
    const uint8_t* d = m_Data;
    const size_t g = m_Gpos, end = m_GposEnd;
    auto has = [&](size_t off, size_t len) { return Within(g, end, off, len); };
    if (!has(g, 4))
        return false;
    // The reader leaves other versions alone, so nothing more needs checking.
    if (U16(d + g) != 1 || U16(d + g + 2) != 0)
        return true;
    if (!has(g, 10))
        return false;
    // Offsets count from the structure that holds them: the list from the table, a lookup from the
    // list, a subtable from its lookup.
    const size_t list = g + U16(d + g + 8);
    if (!has(list, 2))
        return false;
    const size_t lookups = U16(d + list);
    if (!has(list + 2, 2 * lookups))
        return false;
    for (size_t i = 0; i < lookups; ++i) {
        const size_t lookup = list + U16(d + list + 2 + 2 * i);
        if (!has(lookup, 6))
            return false;
        // Type 2 is pair adjustment, the one kind the reader follows.
        if (U16(d + lookup) != 2)
            continue;
        const size_t subtables = U16(d + lookup + 4);
        if (!has(lookup + 6, 2 * subtables))
            return false;
        for (size_t s = 0; s < subtables; ++s) {
            const size_t t = lookup + U16(d + lookup + 6 + 2 * s);
            if (!has(t, 4))
                return false;
            // The coverage table and the largest index it can give.
            const size_t cov = t + U16(d + t + 2);
            if (!has(cov, 4))
                return false;
            // -1 stands for a coverage table that matches no glyph.
            long maxIndex = -1;
            const size_t count = U16(d + cov + 2);
            if (U16(d + cov) == 1) {
                if (!has(cov + 4, 2 * count))
                    return false;
                // A plain list gives each glyph its position as index, so the largest is the count
                // less one.
                maxIndex = static_cast<long>(count) - 1;
            } else if (U16(d + cov) == 2) {
                if (!has(cov + 4, 6 * count))
                    return false;
                for (size_t r = 0; r < count; ++r) {
                    const uint8_t* rec = d + cov + 4 + 6 * r;
                    // A range from glyph 40 to 49 with start index 10 reaches 10 + 49 - 40 = 19. A
                    // range that runs backwards matches nothing.
                    if (U16(rec + 2) >= U16(rec))
                        maxIndex = std::max<long>(maxIndex, U16(rec + 4) + U16(rec + 2) - U16(rec));
                }
            } else {
                continue; // never matches
            }
            if (maxIndex < 0)
                continue;
            if (!has(t, 8))
                return false;
            const int format = U16(d + t);
            // The reader handles records that hold one advance for the first glyph and nothing for
            // the second; it passes over other layouts.
            const bool supported = U16(d + t + 4) == 4 && U16(d + t + 6) == 0;
            if (format == 1) {
                if (!supported)
                    continue;
                // Room is needed for the largest index that coverage can give, whatever the set
                // count says: an index of 19 needs 20 offsets, or 50 bytes.
                if (!has(t, 10 + 2 * static_cast<size_t>(maxIndex + 1)))
                    return false;
                const long sets = std::min<long>(U16(d + t + 8), maxIndex + 1);
                for (long k = 0; k < sets; ++k) {
                    const size_t set = t + U16(d + t + 10 + 2 * k);
                    // A pair set is a count followed by 4-byte records, the second glyph and the
                    // advance.
                    if (!has(set, 2) || !has(set + 2, 4u * U16(d + set)))
                        return false;
                }
            } else if (format == 2) {
                if (!supported)
                    continue;
                if (!has(t, 16))
                    return false;
                // Format 2 sorts first and second glyphs into classes, each through a table of its
                // own.
                for (size_t at : {t + U16(d + t + 8), t + U16(d + t + 10)}) {
                    if (!has(at, 4))
                        return false;
                    const int cf = U16(d + at);
                    // Class format 1 lists one 2-byte class per glyph after 6 bytes; format 2
                    // below has 6-byte ranges after 4.
                    if (cf == 1 && (!has(at, 6) || !has(at + 6, 2u * U16(d + at + 4))))
                        return false;
                    if (cf == 2 && !has(at + 4, 6u * U16(d + at + 2)))
                        return false;
                }
                if (!has(t + 16, 2u * U16(d + t + 12) * U16(d + t + 14)))
                    return false;
            }
        }
    }
    return true;
}

} // namespace engine
