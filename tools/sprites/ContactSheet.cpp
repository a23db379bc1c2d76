// The review sheet of the UI sprites: drawn the way the game's images draw them (bilinear samples of the
// straight-alpha pixels, multiplied by the image colour, sliced by the border), so fringes, slicing faults
// and unreadable icons show here before they show in a screen.
#include <algorithm>
#include <cmath>
#include <map>

#include "tools/sprites/SpriteArt.h"

namespace spriteart {

namespace {

// Straight alpha: r, g and b aren't multiplied by a, so tints multiply the four channels
// independently and Blend applies the alpha once, at the end.
struct Rgba {
    float r, g, b, a;
};
// Takes 0xRRGGBB and gives channels from 0 to 1: 0xFF6B57 becomes 255/255, 107/255 and 87/255, or
// about 1, 0.42 and 0.34.
constexpr Rgba Hex(unsigned v, float a = 1) {
    return {((v >> 16) & 255) / 255.f, ((v >> 8) & 255) / 255.f, (v & 255) / 255.f, a};
}
// kPaper doubles as the neutral tint, since multiplying by white leaves a sprite unchanged. kShade
// keeps a sprite's shape but turns it into black at a quarter of its alpha.
constexpr Rgba kInk = Hex(0x2B2D42), kPaper = Hex(0xFFFFFF), kCoral = Hex(0xFF6B57), kSun = Hex(0xFFC93C),
               kLeaf = Hex(0x3DD68C), kMute = Hex(0xB8C0CC), kSkyTop = Hex(0x8CCFF5),
               kSkyBottom = Hex(0x4FA8E8), kShade = {0, 0, 0, 0.25f};
Rgba Darker(Rgba c) {
    return {c.r * 0.78f, c.g * 0.78f, c.b * 0.78f, c.a};
}

// An opaque drawing surface. Everything lands through Blend in call order, so later draws cover
// earlier ones, and values stay floats until ToImage so that stacked translucent layers don't
// gather rounding errors.
class Canvas {
  public:
    // The buffer starts as zeros and the fill is blended over it, so an opaque fill gives exactly
    // that colour while a translucent one would come out darkened by black.
    Canvas(int w, int h, Rgba fill) : m_W(w), m_H(h), m_Px(static_cast<size_t>(w) * h * 3) {
        FillRect(0, 0, w, h, fill);
    }
    int Width() const { return m_W; }
    int Height() const { return m_H; }

    // Source-over onto an opaque pixel, clipped to the canvas, so callers may pass rectangles that
    // hang over an edge. Black at alpha 0.25 over white leaves 0 * 0.25 + 1 * 0.75 = 0.75.
    void Blend(int x, int y, Rgba c) {
        if (x < 0 || y < 0 || x >= m_W || y >= m_H || c.a <= 0)
            return;
        float* p = &m_Px[(static_cast<size_t>(y) * m_W + x) * 3];
        p[0] = c.r * c.a + p[0] * (1 - c.a);
        p[1] = c.g * c.a + p[1] * (1 - c.a);
        p[2] = c.b * c.a + p[2] * (1 - c.a);
    }
    // Goes through Blend, so a translucent colour veils what is already there instead of replacing
    // it.
    void FillRect(int x, int y, int w, int h, Rgba c) {
        for (int j = y; j < y + h; ++j)
            for (int i = x; i < x + w; ++i)
                Blend(i, j, c);
    }
    // Cells are counted from the rectangle's own corner, so the pattern begins with b at the top
    // left wherever it is placed. cell must not be zero.
    void Checker(int x, int y, int w, int h, Rgba a, Rgba b, int cell) {
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i)
                Blend(x + i, y + j, ((i / cell + j / cell) & 1) ? a : b);
    }
    // Dividing by h - 1 makes the last row exactly the bottom colour; a single row takes the top
    // colour and avoids a division by zero.
    void Gradient(int x, int y, int w, int h, Rgba top, Rgba bottom) {
        for (int j = 0; j < h; ++j) {
            const float t = h > 1 ? static_cast<float>(j) / (h - 1) : 0;
            const Rgba c{top.r + (bottom.r - top.r) * t, top.g + (bottom.g - top.g) * t,
                         top.b + (bottom.b - top.b) * t, 1};
            for (int i = 0; i < w; ++i)
                Blend(x + i, y + j, c);
        }
    }

    // Draws a sprite into a rectangle (top-left x, y), tinted; sliced sprites keep their border unscaled and
    // shrink it in proportion where the rectangle is smaller, as the game does.
    void Draw(const Sprite& s, float x, float y, float w, float h, Rgba tint = kPaper, bool slice = true) {
        const Image& im = s.image;
        const bool sliced = slice && s.sliced;
        // Maps a distance t along the rectangle to a distance along the image, for one axis at a
        // time. lo and hi are the borders at the start and end, size is the drawn length and src
        // the image's length.
        auto axis = [&](float t, float size, float lo, float hi, float src) {
            if (!sliced)
                return t / size * src;
            // With no room for both borders the middle vanishes and they share the length. For
            // borders of 40 and 40 in a size of 60, k is 0.75: t = 15 reads image position 20, and
            // t = 45 reads src - 20.
            if (lo + hi > size) {
                const float k = size / (lo + hi);
                return t < lo * k ? t / k : src - (size - t) / k;
            }
            const float srcLo = lo, srcHi = hi;
            if (t < lo)
                return t;
            if (t > size - hi)
                return src - (size - t);
            // What lies between the borders is stretched. With src 100, borders of 40 and a size
            // of 200, mid is 120, so t = 100 reads 40 + 0.5 * 20 = 50. The test on mid covers
            // borders that fill the size exactly, where t == lo would give 0 / 0.
            const float mid = size - lo - hi;
            return srcLo + (mid > 0 ? (t - lo) / mid : 0) * (src - srcLo - srcHi);
        };
        // Rounded outwards so that fractional positions lose no pixel; the centre test in the loop
        // then drops those that fall outside.
        const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
        const int x1 = static_cast<int>(std::ceil(x + w)), y1 = static_cast<int>(std::ceil(y + h));
        for (int j = y0; j < y1; ++j)
            for (int i = x0; i < x1; ++i) {
                // Measured at the pixel's centre. A pixel is either drawn or skipped, so soft
                // edges come from the sprite's own alpha and not from partial coverage by the
                // rectangle.
                const float tx = i + 0.5f - x, ty = j + 0.5f - y;
                if (tx < 0 || ty < 0 || tx > w || ty > h)
                    continue;
                // Image rows run from the top: the top border comes first down the rectangle.
                const float u = axis(tx, w, s.border[0], s.border[2], static_cast<float>(im.width));
                // The vertical borders are index 3 for the top and 1 for the bottom; swapping them
                // would go unnoticed on symmetrical sprites.
                const float v = axis(ty, h, s.border[3], s.border[1], static_cast<float>(im.height));
                // Sample puts texel centres on whole numbers, hence the half taken off. At native
                // size on a whole-pixel position, the first pixel has u = 0.5 and reads texel 0
                // exactly, with no blur.
                Rgba c = Sample(im, u - 0.5f, v - 0.5f);
                Blend(i, j, {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a});
            }
    }
    // Slicing is turned off, so the borders scale along with the rest of the image.
    void DrawNative(const Sprite& s, float x, float y, float scale = 1, Rgba tint = kPaper) {
        Draw(s, x, y, s.image.width * scale, s.image.height * scale, tint, false);
    }
    // Centred on a point at its native size times a scale.
    void DrawAt(const Sprite& s, float cx, float cy, float scale = 1, Rgba tint = kPaper) {
        DrawNative(s, cx - s.image.width * scale / 2, cy - s.image.height * scale / 2, scale, tint);
    }

    // Copies a canvas in at half its size (each pixel the mean of four).
    void PasteHalf(const Canvas& src, int x, int y) {
        // Halving the dimensions as integers drops an odd last row or column.
        for (int j = 0; j < src.m_H / 2; ++j)
            for (int i = 0; i < src.m_W / 2; ++i) {
                // Alpha is 1, so the mean replaces what lay underneath.
                Rgba c{0, 0, 0, 1};
                // k / 2 picks the row and k % 2 the column of the 2 x 2 block.
                for (int k = 0; k < 4; ++k) {
                    const float* p =
                        &src.m_Px[(static_cast<size_t>(j * 2 + k / 2) * src.m_W + i * 2 + k % 2) * 3];
                    c.r += p[0] / 4;
                    c.g += p[1] / 4;
                    c.b += p[2] / 4;
                }
                Blend(x + i, y + j, c);
            }
    }

    // Clamping comes before rounding so the value fits a byte: 0.75 becomes 191.25 and then 191.
    // The result is fully opaque.
    Image ToImage() const {
        Image out;
        out.width = m_W;
        out.height = m_H;
        out.rgba.resize(static_cast<size_t>(m_W) * m_H * 4);
        for (size_t i = 0; i < static_cast<size_t>(m_W) * m_H; ++i) {
            for (int k = 0; k < 3; ++k)
                out.rgba[i * 4 + k] =
                    static_cast<uint8_t>(std::lround(std::clamp(m_Px[i * 3 + k], 0.f, 1.f) * 255));
            out.rgba[i * 4 + 3] = 255;
        }
        return out;
    }

  private:
    // Coordinates past an edge repeat the edge texel, which lets Sample read neighbours outside
    // the image. The image must have at least one pixel each way.
    static Rgba Texel(const Image& im, int x, int y) {
        x = std::clamp(x, 0, im.width - 1);
        y = std::clamp(y, 0, im.height - 1);
        const uint8_t* p = &im.rgba[(static_cast<size_t>(y) * im.width + x) * 4];
        return {p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, p[3] / 255.f};
    }
    // Colour and alpha are mixed independently, so the hidden colour of a transparent texel leaks
    // into soft edges; premultiplying here would hide those fringes from the sheet.
    static Rgba Sample(const Image& im, float u, float v) {
        // floor, not a plain cast, because u can be negative at the first pixels. For u = -0.25 it
        // gives x = -1 and fx = 0.75, and both neighbours clamp to texel 0; a cast would give x =
        // 0 and a negative weight.
        const int x = static_cast<int>(std::floor(u)), y = static_cast<int>(std::floor(v));
        const float fx = u - x, fy = v - y;
        const Rgba a = Texel(im, x, y), b = Texel(im, x + 1, y), c = Texel(im, x, y + 1),
                   d = Texel(im, x + 1, y + 1);
        auto mix = [&](float pa, float pb, float pc, float pd) {
            return (pa * (1 - fx) + pb * fx) * (1 - fy) + (pc * (1 - fx) + pd * fx) * fy;
        };
        return {mix(a.r, b.r, c.r, d.r), mix(a.g, b.g, c.g, d.g), mix(a.b, b.b, c.b, d.b),
                mix(a.a, b.a, c.a, d.a)};
    }

    int m_W, m_H;
    // Three floats per pixel, row by row from the top, with no alpha stored.
    std::vector<float> m_Px;
};

// A button as the screens draw it: a darker lip 10 below, the pill on top, an icon in its middle.
void Button(Canvas& c, const Sprite& pill, const Sprite* icon, float x, float y, float w, float h,
            Rgba colour) {
    // The lip goes first so that the pill covers all but its lowest strip.
    c.Draw(pill, x, y + 10, w, h, Darker(colour));
    c.Draw(pill, x, y, w, h, colour);
    // The icon is scaled to 62% of the button's height whatever its own size: 86.8 pixels on a
    // button 140 high. A null icon leaves the button bare.
    if (icon)
        c.DrawAt(*icon, x + w / 2, y + h / 2, h * 0.62f / icon->image.height);
}

// The circle keeps its native size, while the icon is scaled to 84 pixels high.
void IconButton(Canvas& c, const Sprite& circle, const Sprite& icon, float cx, float cy, Rgba colour) {
    c.DrawAt(circle, cx, cy + 8, 1, Darker(colour));
    c.DrawAt(circle, cx, cy, 1, colour);
    c.DrawAt(icon, cx, cy, 84.f / icon.image.height);
}

} // namespace

// Stacks four bands from the top: the sprites on dark, the same on light, the tinted shapes, and
// two mock screens. The first two depend on the sprite count, so they are measured before the
// canvas is created.
Image ContactSheet(const std::vector<Sprite>& sprites, const std::filesystem::path& fontsDir) {
    // Keyed by what follows the last slash, or by the whole resource when there is none, as npos +
    // 1 wraps to 0. For a repeated name the later sprite wins. The pointers refer into sprites,
    // which stays unchanged during the call.
    std::map<std::string, const Sprite*> by;
    for (const Sprite& s : sprites)
        by[s.resource.substr(s.resource.rfind('/') + 1)] = &s;
    // Static, so that get can return a reference to it for a name that isn't found.
    static const Sprite kNone;
    auto get = [&](const char* name) -> const Sprite& {
        auto it = by.find(name);
        return it == by.end() ? kNone : *it->second;
    };

    constexpr int kWidth = 2400, kPad = 24, kLabel = 40;
    // A white label of each sprite's name and size, drawn with the same text outlines as the art.
    std::vector<Sprite> labels(sprites.size());
    for (size_t i = 0; i < sprites.size(); ++i) {
        const Sprite& s = sprites[i];
        const std::string name = s.resource.substr(s.resource.rfind('/') + 1);
        const std::string svg =
            R"(<svg xmlns="http://www.w3.org/2000/svg" width="200" height=")" + std::to_string(kLabel) +
            R"("><g font-family="DejaVuSans-Bold" fill="#FFFFFF"><text x="0" y="16" font-size="16">)" + name +
            R"(</text><text x="0" y="34" font-size="14">)" + std::to_string(s.image.width) + " x " +
            std::to_string(s.image.height) + (s.sliced ? " sliced" : "") + "</text></g></svg>";
        std::string expanded, error;
        // When the text can't be expanded the label's image stays as constructed; flow checks the
        // label's width before drawing it, so the sheet is still produced.
        if (ExpandText(svg, fontsDir, expanded, error))
            Rasterise(expanded, labels[i].image, error);
    }
    // Every sprite at its native size (the sky at half) with its label, on a dark and on a light checker.
    auto flow = [&](Canvas* c, int top, Rgba a, Rgba b, Rgba ink) {
        // The layout runs the same way with or without a canvas, so a null one measures the height
        // that the later drawing passes will take. row holds the tallest cell of the current row.
        int x = kPad, y = top + kPad, row = 0;
        for (size_t i = 0; i < sprites.size(); ++i) {
            const Sprite& s = sprites[i];
            const float scale = s.image.height > 512 ? 0.5f : 1.f;
            const int w = static_cast<int>(s.image.width * scale),
                      h = static_cast<int>(s.image.height * scale);
            // Cells are at least 130 wide to give labels room under narrow icons. This width must
            // match the one x advances by below, or cells would overlap or run past the right
            // margin.
            if (x + std::max(w, 130) + kPad > kWidth) {
                x = kPad;
                y += row + kPad;
                row = 0;
            }
            if (c) {
                c->Checker(x, y, w, h, a, b, 8);
                c->DrawNative(s, static_cast<float>(x), static_cast<float>(y), scale);
                if (labels[i].image.width > 0)
                    c->DrawNative(labels[i], static_cast<float>(x), static_cast<float>(y + h + 4), 1, ink);
            }
            x += std::max(w, 130) + kPad;
            // The label's height counts towards the row: sprites 64 and 128 high make a row of
            // 168, and the next starts 168 + 24 = 192 lower.
            row = std::max(row, h + kLabel);
        }
        return y + row + kPad - top;
    };
    const int flowHeight = flow(nullptr, 0, {}, {}, {});
    // The 960 used below for the canvas height is half of a 1920-high mock screen, so a change to
    // the screen size must be carried over there.
    const int tintTop = flowHeight * 2, tintHeight = 620, mockTop = tintTop + tintHeight;
    Canvas sheet(kWidth, mockTop + 960 + kPad, Hex(0x3A3D52));
    flow(&sheet, 0, Hex(0x4A4E66), Hex(0x555A73), kPaper);
    // The light ground has to be laid before the second pass, which draws its labels in dark ink;
    // the first pass uses the canvas's own dark fill.
    sheet.FillRect(0, flowHeight, kWidth, flowHeight, Hex(0xF4F6F9));
    flow(&sheet, flowHeight, Hex(0xFFFFFF), Hex(0xE3E7EE), kInk);

    // The white shapes tinted and sliced, on the sky.
    sheet.Gradient(0, tintTop, kWidth, tintHeight, kSkyTop, kSkyBottom);
    const Sprite &panel = get("Panel"), &pill = get("Pill"), &pillSmall = get("PillSmall"), &bar = get("Bar");
    const Sprite &circle = get("Circle"), &ring = get("Ring"), &knob = get("ToggleKnob");
    float ty = tintTop + 40.f;
    // The shadow is the same shape 12 lower, drawn first so the panel hides most of it.
    sheet.Draw(panel, 40, ty + 12, 700, 520, kShade);
    sheet.Draw(panel, 40, ty, 700, 520, kPaper);
    sheet.Draw(panel, 100, ty + 60, 180, 180, kMute);
    sheet.Draw(panel, 300, ty + 60, 180, 180, kSun);
    sheet.DrawAt(get("Lock"), 190, ty + 150);
    Button(sheet, pill, &get("Next"), 100, ty + 300, 560, 140, kLeaf);
    Button(sheet, pill, &get("Retry"), 800, ty, 560, 140, kCoral);
    Button(sheet, pillSmall, &get("Advert"), 800, ty + 180, 420, 110, kSun);
    Button(sheet, pillSmall, nullptr, 1260, ty + 180, 300, 110, kMute);
    sheet.Draw(bar, 800, ty + 340, 700, 48, kPaper);
    // The fill is inset by 6 on the left, top and bottom of its track: 48 - 2 * 6 = 36 high.
    sheet.Draw(bar, 806, ty + 346, 420, 36, kLeaf);
    sheet.Draw(pill, 800, ty + 430, 160, 88, kLeaf);
    // The knob's centre sits half the pill's height, 44, from its end and its top, so it lines up
    // with a rounded end: at the right on the green pill, at the left on the grey one.
    sheet.DrawAt(knob, 800 + 160 - 44, ty + 474);
    sheet.Draw(pill, 1000, ty + 430, 160, 88, kMute);
    sheet.DrawAt(knob, 1000 + 44, ty + 474);
    IconButton(sheet, circle, get("Gear"), 1680, ty + 80, kPaper);
    IconButton(sheet, circle, get("List"), 1830, ty + 80, kPaper);
    IconButton(sheet, circle, get("Home"), 1980, ty + 80, kSun);
    IconButton(sheet, circle, get("Close"), 2130, ty + 80, kCoral);
    IconButton(sheet, circle, get("Play"), 1680, ty + 240, kLeaf);
    IconButton(sheet, circle, get("Check"), 1830, ty + 240, kLeaf);
    IconButton(sheet, circle, get("Music"), 1980, ty + 240, kPaper);
    IconButton(sheet, circle, get("Sound"), 2130, ty + 240, kPaper);
    IconButton(sheet, circle, get("Vibration"), 2280, ty + 240, kPaper);
    sheet.DrawAt(ring, 1700, ty + 440, 1, kShade);
    sheet.DrawAt(ring, 1900, ty + 440, 1, kLeaf);
    sheet.DrawAt(ring, 2100, ty + 440, 1, kSun);

    // Two screens at 1080 x 1920 shown at half size: the splash with the HUD, and a result over a level list.
    Canvas splash(1080, 1920, kPaper);
    splash.Draw(get("Sky"), 0, 0, 1080, 1920);
    splash.DrawAt(get("Logo"), 540, 640);
    splash.DrawAt(circle, 540, 1180, 0.9f, kShade);
    splash.DrawAt(get("Ball"), 540, 1020);
    splash.Draw(bar, 190, 1500, 700, 56, kPaper);
    splash.Draw(bar, 198, 1508, 470, 40, kLeaf);
    IconButton(splash, circle, get("Gear"), 48 + 60, 48 + 60, kPaper);
    IconButton(splash, circle, get("List"), 48 + 200, 48 + 60, kPaper);
    splash.Draw(pill, 720, 60, 312, 96, kShade);
    splash.DrawAt(get("Coin"), 780, 108, 0.6f);
    splash.Draw(bar, 140, 220, 800, 32, kPaper);
    splash.Draw(bar, 140, 220, 380, 32, kLeaf);
    // Segment centres split the 800-wide bar into four steps of 200: x = 240, 440, 640 and 840. y
    // = 236 is the bar's middle, 220 + 32 / 2.
    for (int i = 0; i < 4; ++i)
        splash.DrawAt(get("Segment"), 140 + 200.f * i + 100, 236, 0.45f, i < 2 ? kLeaf : kPaper);
    splash.DrawAt(get("Flag"), 960, 220, 0.6f);
    splash.DrawAt(get("Finger"), 600, 1760);

    Canvas result(1080, 1920, kPaper);
    result.Draw(get("Sky"), 0, 0, 1080, 1920);
    for (int i = 0; i < 12; ++i) {
        // Four columns with a step of 250 and tiles 210 wide leave gaps of 40 and a margin of 60
        // on both sides. Tile 6 lands at x = 560, y = 410.
        const float x = 60 + (i % 4) * 250.f, y = 160 + (i / 4) * 250.f;
        const bool locked = i >= 7;
        result.Draw(panel, x, y + 12, 210, 210, kShade);
        result.Draw(panel, x, y, 210, 210, locked ? kMute : kPaper);
        // Unlocked tiles cycle through 3, 2 and 1 filled stars by i % 3, with empty slots making
        // up the rest, so the possible rows all appear.
        if (locked)
            result.DrawAt(get("Lock"), x + 105, y + 100, 0.7f);
        else
            for (int k = 0; k < 3; ++k)
                result.DrawAt(get(k < 3 - i % 3 ? "Star" : "StarSlot"), x + 45 + k * 60.f, y + 170, 0.36f);
    }
    // Dims the finished list to 45% of its brightness. It must stay between the list and the
    // panel, or the panel would be dimmed too.
    result.FillRect(0, 0, 1080, 1920, {0, 0, 0, 0.55f});
    result.Draw(panel, 90, 560 + 12, 900, 900, kShade);
    result.Draw(panel, 90, 560, 900, 900, kPaper);
    result.DrawAt(get("Rays"), 540, 730, 1, {kSun.r, kSun.g, kSun.b, 0.55f});
    // Stars are drawn over their slots, and the third slot is left empty to show a result of two
    // out of three.
    result.DrawAt(get("StarSlot"), 300, 760, 1);
    result.DrawAt(get("Star"), 300, 760, 1);
    result.DrawAt(get("StarSlot"), 540, 720, 1.2f);
    result.DrawAt(get("Star"), 540, 720, 1.2f);
    result.DrawAt(get("StarSlot"), 780, 760, 1);
    result.DrawAt(get("Coin"), 420, 960, 0.7f);
    Button(result, pill, &get("Next"), 240, 1120, 600, 140, kLeaf);
    Button(result, pillSmall, &get("Retry"), 340, 1300, 400, 110, kCoral);

    // Pasting copies pixels, so both screens must be complete by now. The second starts at 24 * 2
    // + 540 = 588, one margin after the first.
    sheet.PasteHalf(splash, kPad, mockTop);
    sheet.PasteHalf(result, kPad * 2 + 540, mockTop);
    return sheet.ToImage();
}

} // namespace spriteart
