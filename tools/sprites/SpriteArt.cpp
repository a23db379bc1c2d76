/*
 * Turns SVG drawings into straight RGBA sprites and PNG bytes. ListSources finds the drawings, and
 * BuildSprite takes one through the whole path: it reads the file, has ExpandText replace text
 * elements with glyph outlines from font files, has Rasterise draw the result with librsvg and
 * cairo, and builds a sidecar text from data- attributes of the root element. EncodePng packs a
 * finished image as a separate step. The building steps report failure by returning false with a
 * message in `error`, so the result must be checked before the output is used.
 */
#include "tools/sprites/SpriteArt.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <regex>
#include <sstream>

#include <cairo.h>
#include <librsvg/rsvg.h>

#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>
#include <zlib.h>

// The PNG writer's own deflate packs about a fifth worse than zlib's best level, and these files are what
// the page downloads: the writer gets zlib's instead (the pixels are the same).
namespace {
unsigned char* DeflateBest(unsigned char* data, int length, int* outLength, int /*quality*/) {
    // `size` goes in as the room available and comes back as the packed length; compressBound
    // gives the worst case, so the buffer is large enough for any input. The buffer must come from
    // malloc because stb_image_write releases it with free. Returning null makes the PNG writer
    // give up.
    uLongf size = compressBound(static_cast<uLong>(length));
    auto* out = static_cast<unsigned char*>(std::malloc(size));
    if (!out || compress2(out, &size, data, static_cast<uLong>(length), Z_BEST_COMPRESSION) != Z_OK) {
        std::free(out);
        return nullptr;
    }
    *outLength = static_cast<int>(size);
    return out;
}
} // namespace
// Has to stand before the include, which compiles the writer's code at this point and falls back
// to its own deflate when the macro is not set.
#define STBIW_ZLIB_COMPRESS DeflateBest
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace spriteart {

namespace fs = std::filesystem;

namespace {

bool ReadFile(const fs::path& p, std::string& out) {
    std::ifstream in(p, std::ios::binary);
    if (!in)
        return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// Gives forward slashes and UTF-8 bytes on every platform, so a source has the same name wherever
// the tool runs.
std::string Generic(const fs::path& p) {
    auto u8 = p.generic_u8string();
    return std::string(u8.begin(), u8.end());
}

// Numbers in sources and generated paths are written with two decimals at most, the same on every machine.
std::string Num(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    std::string s = buf;
    // "%.2f" puts a point in the text, so stripping zeros stops there at the latest: "2.50"
    // becomes "2.5", and "100.00" becomes "100." and then "100". A tiny negative value such as
    // -0.001 prints as "-0.00" and ends as "0".
    while (s.back() == '0')
        s.pop_back();
    if (s.back() == '.')
        s.pop_back();
    return s == "-0" ? "0" : s;
}

std::map<std::string, std::string> Attributes(std::string_view tag) {
    // Only values in double quotes are found, and of a repeated name the last value stays.
    // Entities in values are not decoded, so ExpandText can write them back unchanged, and the
    // map's sorted order keeps that output stable.
    static const std::regex kAttr(R"re(([A-Za-z_:][-A-Za-z0-9_:.]*)\s*=\s*"([^"]*)")re");
    std::map<std::string, std::string> out;
    std::string s(tag);
    for (auto it = std::sregex_iterator(s.begin(), s.end(), kAttr); it != std::sregex_iterator(); ++it)
        out[(*it)[1].str()] = (*it)[2].str();
    return out;
}

std::string DecodeEntities(std::string_view s) {
    static const std::pair<const char*, char> kNamed[] = {
        {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
    std::string out;
    // A single pass that never goes back: "&amp;lt;" gives "&lt;", which is not decoded again.
    // Anything but the five names, numeric references included, is copied as it stands.
    for (size_t i = 0; i < s.size();) {
        bool done = false;
        if (s[i] == '&')
            for (auto& [name, c] : kNamed)
                if (s.substr(i).starts_with(name)) {
                    out += c;
                    i += std::char_traits<char>::length(name);
                    done = true;
                    break;
                }
        if (!done)
            out += s[i++];
    }
    return out;
}

std::vector<uint32_t> Utf8(std::string_view s) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        // The lead byte tells how many bytes follow and which of its own bits count. For the bytes
        // C3 A9, n is 1 and cp starts at 3; 3 * 64 + 0x29 then gives 0xE9.
        int n = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
        uint32_t cp = n == 0 ? c : n == 1 ? c & 0x1F : n == 2 ? c & 0x0F : c & 0x07;
        ++i;
        for (int k = 0; k < n && i < s.size(); ++k, ++i)
            cp = (cp << 6) | (static_cast<unsigned char>(s[i]) & 0x3F);
        out.push_back(cp);
    }
    return out;
}

// `info` keeps a pointer into `data`, so the bytes must neither move nor change while the font is
// in use. ExpandText therefore initialises it only once the FontFile stands in its final place on
// the heap.
struct FontFile {
    std::string data;
    stbtt_fontinfo info{};
};

// Per-character placement of a text element: SVG's dy (shifts that add up along the line) and rotate
// (degrees per glyph about its pen position, the last value holding for the rest).
struct Placement {
    std::vector<double> dy, rotate;
};

std::vector<double> NumberList(const std::string& s) {
    std::vector<double> out;
    std::string token;
    std::istringstream in(s);
    while (in >> token)
        for (size_t at = 0; at < token.size();) {
            // stod reports how many characters it took, so "1,-2" and "1-2" both split into 1 and
            // -2. It throws on text that is not a number, which ExpandText turns into an error
            // message.
            size_t used = 0;
            const double v = std::stod(token.substr(at), &used);
            out.push_back(v);
            at += used;
            if (at < token.size() && token[at] == ',')
                ++at;
        }
    return out;
}

// The outline of a line of text as SVG path data, its pen starting at (x, y) on the baseline.
std::string TextPath(const FontFile& f, const std::vector<uint32_t>& text, double x, double y, double size,
                     double spacing, const std::string& anchor, const Placement& place) {
    const stbtt_fontinfo* info = &f.info;
    const double scale = stbtt_ScaleForMappingEmToPixels(info, static_cast<float>(size));
    // A first pass measures the line, since the middle and end anchors need its width before the
    // first glyph is placed. Spacing counts between glyphs only, so three glyphs have two gaps.
    // With a width of 100, x = 540 and "middle", the pen starts at 490.
    double width = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        int adv, lsb;
        stbtt_GetCodepointHMetrics(info, static_cast<int>(text[i]), &adv, &lsb);
        width += adv * scale + (i + 1 < text.size() ? spacing : 0);
        if (i + 1 < text.size())
            width += stbtt_GetCodepointKernAdvance(info, static_cast<int>(text[i]),
                                                   static_cast<int>(text[i + 1])) *
                     scale;
    }
    double pen = x - (anchor == "middle" ? width / 2 : anchor == "end" ? width : 0);
    std::string d;
    for (size_t i = 0; i < text.size(); ++i) {
        // The shift changes y for the rest of the line: with dy "5 -5" the first glyph sits 5
        // lower and the second is back on the baseline.
        if (i < place.dy.size())
            y += place.dy[i];
        const double degrees = place.rotate.empty() ? 0 : place.rotate[std::min(i, place.rotate.size() - 1)];
        const double c = std::cos(degrees * M_PI / 180), sn = std::sin(degrees * M_PI / 180);
        stbtt_vertex* v = nullptr;
        const int n = stbtt_GetCodepointShape(info, static_cast<int>(text[i]), &v);
        // A point of the glyph (font units, y up) on the page, turned about the pen position.
        auto pt = [&](double fx, double fy) {
            const double ox = fx * scale, oy = -fy * scale;
            return Num(pen + ox * c - oy * sn) + " " + Num(y + ox * sn + oy * c);
        };
        bool open = false;
        for (int k = 0; k < n; ++k) {
            const stbtt_vertex& e = v[k];
            switch (e.type) {
            case STBTT_vmove:
                // The outline has no closing command of its own, so each move closes the contour
                // before it and the last one is closed after the loop. A glyph without an outline,
                // such as a space, adds no path data but still moves the pen.
                if (open)
                    d += "Z";
                d += "M" + pt(e.x, e.y);
                open = true;
                break;
            case STBTT_vline:
                d += "L" + pt(e.x, e.y);
                break;
            case STBTT_vcurve:
                d += "Q" + pt(e.cx, e.cy) + " " + pt(e.x, e.y);
                break;
            case STBTT_vcubic:
                d += "C" + pt(e.cx, e.cy) + " " + pt(e.cx1, e.cy1) + " " + pt(e.x, e.y);
                break;
            }
        }
        if (open)
            d += "Z";
        stbtt_FreeShape(info, v);
        int adv, lsb;
        stbtt_GetCodepointHMetrics(info, static_cast<int>(text[i]), &adv, &lsb);
        pen += adv * scale + spacing;
        if (i + 1 < text.size())
            pen += stbtt_GetCodepointKernAdvance(info, static_cast<int>(text[i]),
                                                 static_cast<int>(text[i + 1])) *
                   scale;
    }
    return d;
}

// The fallback counts only when the attribute is missing. A value that does not start with a
// number gives 0, and a unit after the number is ignored, so "16px" reads as 16.
double Number(const std::map<std::string, std::string>& attrs, const char* key, double fallback) {
    auto it = attrs.find(key);
    if (it == attrs.end())
        return fallback;
    return std::strtod(it->second.c_str(), nullptr);
}

// Cairo's pixels are premultiplied and native-endian; the sprite is straight RGBA. Fully transparent
// pixels take the colour of their visible neighbours, so that bilinear filtering at an edge blends towards
// the shape's own colour rather than black.
void FromCairo(cairo_surface_t* s, Image& out) {
    // Cairo may still hold back drawing, so the flush must come before the pixels are read. Rows
    // can be longer than w * 4 bytes, which is why row starts are worked out from the stride.
    cairo_surface_flush(s);
    const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    const int stride = cairo_image_surface_get_stride(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    out.width = w;
    out.height = h;
    out.rgba.assign(static_cast<size_t>(w) * h * 4, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint32_t p;
            std::memcpy(&p, data + static_cast<size_t>(y) * stride + x * 4, 4);
            const uint32_t a = p >> 24, c[3] = {(p >> 16) & 255, (p >> 8) & 255, p & 255};
            uint8_t* o = &out.rgba[(static_cast<size_t>(y) * w + x) * 4];
            // Dividing by alpha undoes the premultiplication, with a / 2 added for rounding: 64 at
            // alpha 128 gives (16320 + 64) / 128 = 128. At alpha 0 there is no colour to recover,
            // and the division is skipped.
            for (int k = 0; k < 3; ++k)
                o[k] = a ? static_cast<uint8_t>(std::min<uint32_t>(255, (c[k] * 255 + a / 2) / a)) : 0;
            o[3] = static_cast<uint8_t>(a);
        }
    for (int pass = 0; pass < 2; ++pass) {
        // Reads come from out.rgba and writes go to `next`, so a colour found in this pass does
        // not spread further within it. Two passes carry colour up to two pixels outwards; alpha
        // stays 0 there, and visible pixels are left alone.
        std::vector<uint8_t> next = out.rgba;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const size_t i = static_cast<size_t>(y) * w + x;
                if (out.rgba[i * 4 + 3] != 0)
                    continue;
                uint32_t sum[3] = {0, 0, 0}, weight = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = x + dx, ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= w || ny >= h)
                            continue;
                        const uint8_t* q = &out.rgba[(static_cast<size_t>(ny) * w + nx) * 4];
                        // Visible pixels, or pixels that took a colour in an earlier pass (weight 1).
                        const uint32_t wq = q[3] ? q[3] : (q[0] | q[1] | q[2]) ? 1 : 0;
                        for (int k = 0; k < 3; ++k)
                            sum[k] += q[k] * wq;
                        weight += wq;
                    }
                if (weight == 0)
                    continue;
                for (int k = 0; k < 3; ++k)
                    next[i * 4 + k] = static_cast<uint8_t>((sum[k] + weight / 2) / weight);
            }
        out.rgba = std::move(next);
    }
}

} // namespace

std::vector<std::string> ListSources(const fs::path& artDir) {
    std::vector<std::string> out;
    std::error_code ec;
    // A missing folder gives an empty list, not an error.
    if (!fs::is_directory(artDir, ec))
        return out;
    for (const auto& e : fs::recursive_directory_iterator(artDir))
        if (e.is_regular_file() && e.path().extension() == ".svg")
            out.push_back(Generic(fs::relative(e.path(), artDir)));
    // Directory iteration has no guaranteed order, so sorting is what makes the list the same on
    // each run.
    std::sort(out.begin(), out.end());
    return out;
}

bool ExpandText(std::string_view svg, const fs::path& fontsDir, std::string& out, std::string& error) {
    std::map<std::string, std::unique_ptr<FontFile>> fonts;
    out.clear();
    size_t pos = 0;
    for (;;) {
        // "<text" counts only when whitespace or '>' follows, so longer names such as <textPath>
        // are passed over.
        size_t start = svg.find("<text", pos);
        while (start != std::string_view::npos && start + 5 < svg.size() && !std::isspace(svg[start + 5]) &&
               svg[start + 5] != '>')
            start = svg.find("<text", start + 5);
        // Comments are copied as they are, even when they mention a <text> element.
        if (const size_t comment = svg.find("<!--", pos);
            comment != std::string_view::npos && comment < start) {
            const size_t end = svg.find("-->", comment);
            const size_t stop = end == std::string_view::npos ? svg.size() : end + 3;
            out.append(svg.substr(pos, stop - pos));
            pos = stop;
            continue;
        }
        if (start == std::string_view::npos) {
            out.append(svg.substr(pos));
            return true;
        }
        out.append(svg.substr(pos, start - pos));
        const size_t tagEnd = svg.find('>', start);
        const size_t close = tagEnd == std::string_view::npos ? tagEnd : svg.find("</text>", tagEnd);
        if (close == std::string_view::npos || svg[tagEnd - 1] == '/') {
            error = "a <text> element without content or closing tag";
            return false;
        }
        const std::string_view content = svg.substr(tagEnd + 1, close - tagEnd - 1);
        if (content.find('<') != std::string_view::npos) {
            error = "a <text> element with markup inside (only plain text is drawn)";
            return false;
        }
        auto attrs = Attributes(svg.substr(start + 5, tagEnd - start - 5));
        const std::string family = attrs.count("font-family") ? attrs["font-family"] : "DejaVuSans";
        auto& font = fonts[family];
        if (!font) {
            font = std::make_unique<FontFile>();
            const fs::path file = fontsDir / (family + ".ttf");
            if (!ReadFile(file, font->data) ||
                !stbtt_InitFont(&font->info, reinterpret_cast<const unsigned char*>(font->data.data()), 0)) {
                error = "font \"" + family + "\" is not a font file at " + file.string();
                return false;
            }
        }
        // Whitespace collapses to single spaces, as SVG shows it.
        std::string text;
        // Leading whitespace is dropped because `text` is still empty, and trailing whitespace by
        // the loop below: "  a   b " becomes "a b". The dy and rotate lists count the characters
        // that are left after this.
        for (char c : DecodeEntities(content)) {
            const bool space = std::isspace(static_cast<unsigned char>(c));
            if (space && (text.empty() || text.back() == ' '))
                continue;
            text += space ? ' ' : c;
        }
        while (!text.empty() && text.back() == ' ')
            text.pop_back();
        Placement place;
        try {
            place.dy = attrs.count("dy") ? NumberList(attrs["dy"]) : std::vector<double>{};
            place.rotate = attrs.count("rotate") ? NumberList(attrs["rotate"]) : std::vector<double>{};
        } catch (const std::exception&) {
            error = "a <text> element's dy or rotate is not a list of numbers";
            return false;
        }
        const std::string d = TextPath(*font, Utf8(text), Number(attrs, "x", 0), Number(attrs, "y", 0),
                                       Number(attrs, "font-size", 16), Number(attrs, "letter-spacing", 0),
                                       attrs.count("text-anchor") ? attrs["text-anchor"] : "start", place);
        out += "<path d=\"" + d + "\"";
        // Attributes already used up in the outline are dropped, and the others, such as fill or
        // transform, move to the path. font-weight has no effect, since the family alone picks the
        // font file.
        for (const auto& [k, v] : attrs)
            if (k != "x" && k != "y" && k != "font-size" && k != "font-family" && k != "text-anchor" &&
                k != "letter-spacing" && k != "font-weight" && k != "dy" && k != "rotate")
                out += " " + k + "=\"" + v + "\"";
        out += "/>";
        pos = close + 7;
    }
}

bool Rasterise(const std::string& svg, Image& out, std::string& error) {
    GError* err = nullptr;
    RsvgHandle* handle =
        rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &err);
    if (!handle) {
        error = std::string("not an SVG document: ") + (err ? err->message : "unknown");
        if (err)
            g_error_free(err);
        return false;
    }
    gdouble w = 0, h = 0;
    // The size must be whole because it becomes the bitmap's pixel count, and the limit keeps one
    // bitmap to 4096 * 4096 * 4 bytes, or 64 MiB.
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle, &w, &h) || w < 1 || h < 1 || w > 4096 || h > 4096 ||
        w != std::floor(w) || h != std::floor(h)) {
        g_object_unref(handle);
        error = "the root element needs a whole width and height in pixels (1 to 4096)";
        return false;
    }
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(w), static_cast<int>(h));
    cairo_t* cr = cairo_create(surface);
    const RsvgRectangle viewport{0, 0, w, h};
    const bool ok = rsvg_handle_render_document(handle, cr, &viewport, &err);
    cairo_destroy(cr);
    if (ok)
        FromCairo(surface, out);
    else {
        error = std::string("rendering failed: ") + (err ? err->message : "unknown");
        if (err)
            g_error_free(err);
    }
    cairo_surface_destroy(surface);
    g_object_unref(handle);
    return ok;
}

bool BuildSprite(const fs::path& artDir, const fs::path& fontsDir, const std::string& source, Sprite& out,
                 std::string& error, std::string_view outputFolder) {
    std::string text, expanded;
    if (!ReadFile(artDir / fs::u8path(source), text)) {
        error = source + ": cannot be read";
        return false;
    }
    if (!ExpandText(text, fontsDir, expanded, error) || !Rasterise(expanded, out.image, error)) {
        error = source + ": " + error;
        return false;
    }
    out.source = source;
    // Cuts the last four characters, so `source` must end in ".svg", as the names from ListSources
    // do: "ui/coin.svg" under "Art" gives "Art/ui/coin".
    out.resource = std::string(outputFolder) + "/" + source.substr(0, source.size() - 4);
    const size_t root = text.find("<svg");
    const auto attrs = Attributes(text.substr(root, text.find('>', root) - root));
    std::string sidecar;
    if (auto it = attrs.find("data-border"); it != attrs.end()) {
        std::istringstream in(it->second);
        for (float& b : out.border)
            if (!(in >> b) || b < 0) {
                error = source + ": data-border needs four pixel sizes: left bottom right top";
                return false;
            }
        // Opposite borders may meet but not overlap: 24 and 24 are refused on an image 40 wide,
        // since 48 > 40, and accepted on one 48 wide.
        if (out.border[0] + out.border[2] > out.image.width ||
            out.border[1] + out.border[3] > out.image.height) {
            error = source + ": data-border is wider than the image";
            return false;
        }
        out.sliced = true;
        sidecar += "  \"border\": [" + Num(out.border[0]) + ", " + Num(out.border[1]) + ", " +
                   Num(out.border[2]) + ", " + Num(out.border[3]) + "]";
    }
    if (auto it = attrs.find("data-pixels-per-unit"); it != attrs.end()) {
        const double ppu = std::strtod(it->second.c_str(), nullptr);
        // The negated test refuses NaN as well; text that is not a number reads as 0 and fails
        // here too.
        if (!(ppu > 0)) {
            error = source + ": data-pixels-per-unit must be positive";
            return false;
        }
        sidecar += std::string(sidecar.empty() ? "" : ",\n") + "  \"pixelsPerUnit\": " + Num(ppu);
    }
    out.sidecar = sidecar.empty() ? "" : "{\n" + sidecar + "\n}\n";
    return true;
}

std::vector<uint8_t> EncodePng(const Image& image) {
    std::vector<uint8_t> bytes;
    // The writer takes a plain function pointer, so the lambda captures nothing and gets the
    // vector through `ctx`. If packing fails, the callback is not called and the returned vector
    // is empty.
    stbi_write_png_to_func(
        [](void* ctx, void* data, int size) {
            auto* b = static_cast<std::vector<uint8_t>*>(ctx);
            b->insert(b->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
        },
        &bytes, image.width, image.height, 4, image.rgba.data(), image.width * 4);
    return bytes;
}

} // namespace spriteart
