/*
 * Lays out text as one quad per visible glyph and copies these quads into a UI mesh. Populate
 * rebuilds the layout only when something it depends on has changed; Rebuild splits the decoded
 * text into lines, then places them. Layout is measured in pixels and divided by ppu at the end,
 * so quads are kept in canvas units. InkBounds and LineCount run Populate on a throwaway mesh and
 * read the cached result.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.h"

namespace engine {

HOP_REGISTER(Text)

namespace {
// Characters in these ranges allow a line break on either side without a space; Hangul syllables
// and full-width forms are included.
bool IsCjk(uint32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}
bool SameRect(const UiRect& a, const UiRect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}
} // namespace

void Text::Reflect(FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("text", text);
    v.Field("font", font);
    v.Field("fontSize", fontSize);
    v.Field("alignment", alignment);
    v.Field("lineSpacing", lineSpacing);
    v.Field("horizontalOverflow", horizontalOverflow);
    v.Field("verticalOverflow", verticalOverflow);
    v.Field("outlineColor", outlineColor);
    v.Field("outlineWidth", outlineWidth);
    v.Field("shadowColor", shadowColor);
    v.Field("shadowOffset", shadowOffset);
}

std::vector<uint32_t> Text::DecodeUtf8(std::string_view s) {
    std::vector<uint32_t> out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        // n is the number of continuation bytes announced by the lead byte, or -1 for a byte that
        // cannot start a character. E4 B8 AD gives n = 2 and cp = 4, then 0x138, then 0x4E2D.
        int n = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
        uint32_t cp = n == 0 ? b : n == 1 ? (b & 0x1Fu) : n == 2 ? (b & 0x0Fu) : (b & 0x07u);
        bool ok = n >= 0 && i + static_cast<size_t>(n) < s.size();
        for (int k = 1; ok && k <= n; ++k) {
            const auto c = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            if ((c >> 6) != 2)
                ok = false;
            else
                cp = (cp << 6) | (c & 0x3Fu);
        }
        if (!ok) {
            out.push_back(0xFFFD); // a broken sequence shows as one replacement character
            // Only one byte is skipped, so a valid character right after a cut sequence is still
            // decoded.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(n) + 1;
    }
    return out;
}

void Text::Rebuild(Font& f, const UiRect& rect, float ppu, int px) {
    m_Quads.clear();
    const Font::Metrics m = f.GetMetrics(px);
    const float lineHeight = (m.ascent - m.descent + m.lineGap) * lineSpacing;
    const float maxWidth = rect.width * ppu;
    const bool wrap = horizontalOverflow == HorizontalWrapMode::Wrap;

    std::vector<std::vector<uint32_t>> lines;
    std::vector<uint32_t> line;
    float width = 0;
    int breakAt = -1; // the line may be cut before this index
    auto advance = [&](uint32_t c) { return f.GetGlyph(c, px).advance; };
    auto measure = [&](const std::vector<uint32_t>& l) {
        float w = 0;
        for (uint32_t c : l)
            w += advance(c);
        return w;
    };
    for (uint32_t c : DecodeUtf8(text)) {
        // Dropping carriage returns makes CR LF count as a single line break.
        if (c == '\r')
            continue;
        if (c == '\n') {
            lines.push_back(std::move(line));
            line.clear();
            width = 0;
            breakAt = -1;
            continue;
        }
        const float a = advance(c);
        // Spaces are added without a width check, so they may hang over the edge instead of
        // starting a new line.
        if (c == ' ') {
            line.push_back(c);
            width += a;
            breakAt = static_cast<int>(line.size());
            continue;
        }
        if (IsCjk(c) && !line.empty())
            breakAt = static_cast<int>(line.size());
        // Cuts at the last break point and carries the rest over. With glyphs 10 wide and maxWidth
        // 40, "ab cd" overflows at d: "ab " is stored, "c" moves to the new line and d joins it. A
        // word with no break point is cut right before c. The test for an empty line lets a glyph
        // wider than the rectangle still get a line of its own.
        if (wrap && !line.empty() && width + a > maxWidth) {
            std::vector<uint32_t> tail;
            if (breakAt > 0 && breakAt < static_cast<int>(line.size()))
                tail.assign(line.begin() + breakAt, line.end());
            if (breakAt > 0)
                line.resize(static_cast<size_t>(breakAt));
            lines.push_back(std::move(line));
            line = std::move(tail);
            width = measure(line);
            // The tail began at the last break point, so it holds no other.
            breakAt = -1;
        }
        line.push_back(c);
        width += a;
        if (IsCjk(c))
            breakAt = static_cast<int>(line.size());
    }
    // The last line is stored even when empty, so text ending in a newline has one more line.
    lines.push_back(std::move(line));

    // Relies on the order of TextAnchor, three columns by three rows: LowerCenter is 7, so ha = 1
    // (centre) and va = 2 (bottom).
    const int ha = static_cast<int>(alignment) % 3, va = static_cast<int>(alignment) / 3;
    const float top = (rect.y + rect.height) * ppu, bottom = rect.y * ppu;
    const float total = lineHeight * static_cast<float>(lines.size());
    // y grows upwards. For middle alignment with top 100, bottom 0 and total 40, the block starts
    // at 70 and ends at 30.
    float blockTop = va == 0 ? top : va == 1 ? (top + bottom) * 0.5f + total * 0.5f : bottom + total;
    m_BuiltLines = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        std::vector<uint32_t>& l = lines[i];
        const float boxTop = blockTop - lineHeight * static_cast<float>(i);
        // Drops whole lines that stick out by more than half a pixel, a margin for rounding. The
        // loop goes on because a centred or bottom-aligned block can lose its first lines while
        // later ones fit.
        if (verticalOverflow == VerticalWrapMode::Truncate &&
            (boxTop - lineHeight < bottom - 0.5f || boxTop > top + 0.5f))
            continue;
        ++m_BuiltLines;
        // Trailing spaces would otherwise shift centred and right-aligned lines.
        while (!l.empty() && l.back() == ' ')
            l.pop_back();
        const float w = measure(l);
        float pen = ha == 0   ? rect.x * ppu
                    : ha == 1 ? (rect.x + rect.width * 0.5f) * ppu - w * 0.5f
                              : (rect.x + rect.width) * ppu - w;
        // Starting the pen and baseline on whole pixels keeps glyph texels lined up with the
        // screen.
        pen = std::round(pen);
        const float baseline = std::round(boxTop - m.ascent);
        for (uint32_t c : l) {
            Font::Glyph g = f.GetGlyph(c, px);
            // Glyphs without a picture, such as a space, add no quad but still move the pen.
            if (g.atlasW > 0)
                m_Quads.push_back({{(pen + g.x0) / ppu, (baseline + g.y0) / ppu},
                                   {(pen + g.x1) / ppu, (baseline + g.y1) / ppu},
                                   g.atlasX,
                                   g.atlasY,
                                   g.atlasW,
                                   g.atlasH});
            pen += g.advance;
        }
    }
}

void Text::Populate(UiMesh& mesh, const UiRect& rect, float ppu) {
    Font* f = font ? font.get() : Font::Default().get();
    if (!f || text.empty() || fontSize <= 0 || ppu <= 0)
        return;
    // The font is rasterised at its on-screen size: 32 canvas units at ppu 1.5 give 48 pixels.
    const int px = std::clamp(static_cast<int>(std::lround(static_cast<float>(fontSize) * ppu)), 1, 512);
    // Alignment runs from 0 to 8 and fills the low four bits; the two overflow modes take bits 4
    // and 5. The initial m_BuiltFlags of ~0u matches no such value, so the first call builds.
    const unsigned flags = static_cast<unsigned>(alignment) | static_cast<unsigned>(horizontalOverflow) << 4 |
                           static_cast<unsigned>(verticalOverflow) << 5;
    // Colours, outline and shadow are not compared, since they are applied while copying the quads
    // and need no new layout.
    if (m_BuiltText != text || m_BuiltFont != f || m_BuiltGeneration != f->Generation() ||
        m_BuiltPixelSize != px || m_BuiltFlags != flags || m_BuiltSpacing != lineSpacing ||
        !SameRect(m_BuiltRect, rect)) {
        // A full atlas starts over while glyphs are added; then the layout is built once more.
        for (int attempt = 0; attempt < 2; ++attempt) {
            // A generation that changed during the build means earlier quads may hold atlas
            // positions from before the restart.
            const uint64_t generation = f->Generation();
            Rebuild(*f, rect, ppu, px);
            if (generation == f->Generation())
                break;
        }
        m_BuiltText = text;
        m_BuiltFont = f;
        m_BuiltGeneration = f->Generation();
        m_BuiltPixelSize = px;
        m_BuiltFlags = flags;
        m_BuiltSpacing = lineSpacing;
        m_BuiltRect = rect;
    }
    mesh.texture = f->Atlas();
    mesh.pixelSnap = true; // glyphs sampled texel for pixel stay sharp; thin stems would blur to half
    const float tw = static_cast<float>(mesh.texture->width), th = static_cast<float>(mesh.texture->height);
    auto copy = [&](Vec2 offset, Color c) {
        for (const Quad& q : m_Quads) {
            // The atlas rows run from the top, so the quad's bottom edge samples the glyph's last row.
            Vec2 uv0{static_cast<float>(q.ax) / tw, static_cast<float>(q.ay + q.ah) / th};
            Vec2 uv1{static_cast<float>(q.ax + q.aw) / tw, static_cast<float>(q.ay) / th};
            mesh.Quad(q.p0 + offset, q.p1 + offset, uv0, uv1, c);
        }
    };
    auto faded = [&](Color c) {
        c.a *= color.a;
        return c;
    };
    // The order sets what covers what: shadow first, then the outline ring, then the text on top.
    if (shadowColor.a > 0 && (shadowOffset.x != 0 || shadowOffset.y != 0))
        copy(shadowOffset, faded(shadowColor));
    if (outlineColor.a > 0 && outlineWidth > 0) {
        // 0.7071 is about 1 / sqrt(2), so the diagonal copies lie as far out as the straight ones:
        // a width of 2 gives offsets of 1.414 on both axes.
        const float d = outlineWidth, e = outlineWidth * 0.7071f;
        const Vec2 ring[] = {{d, 0}, {-d, 0}, {0, d}, {0, -d}, {e, e}, {-e, e}, {e, -e}, {-e, -e}};
        for (Vec2 o : ring)
            copy(o, faded(outlineColor));
    }
    copy({0, 0}, color);
}

UiRect Text::InkBounds(float ppu) {
    UiMesh mesh;
    RectTransform* rt = GetRectTransform();
    if (!rt)
        return {};
    Populate(mesh, rt->Rect(), ppu);
    if (m_Quads.empty())
        return {};
    // Starting from the first quad keeps the origin out of the box unless glyphs reach it. Outline
    // and shadow copies are not in m_Quads and do not widen it.
    Vec2 lo = m_Quads.front().p0, hi = m_Quads.front().p1;
    for (const Quad& q : m_Quads) {
        lo = {std::min(lo.x, q.p0.x), std::min(lo.y, q.p0.y)};
        hi = {std::max(hi.x, q.p1.x), std::max(hi.y, q.p1.y)};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

int Text::LineCount(float ppu) {
    UiMesh mesh;
    RectTransform* rt = GetRectTransform();
    if (!rt)
        return 0;
    Populate(mesh, rt->Rect(), ppu);
    // Lines dropped by Truncate are not counted.
    return m_BuiltLines;
}

} // namespace engine
