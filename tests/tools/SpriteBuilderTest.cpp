/*
 * Tests the sprite builder by running it on the artwork in the source tree and comparing its
 * output with the files stored there. Built() renders the first art folder and keeps the result
 * for the whole process, and Find() picks sprites out of it, so several tests share one rendering.
 * The first test checks stored files against fresh ones, the second checks repeatability, and the
 * third loads the theme's sprites through the engine. The last feeds small SVG texts to the text
 * expander and measures the resulting outlines with PathBox().
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "GameCommon/Common/View/UI/UITheme.h"
#include "engine/core/Log.h"
#include "engine/ui/Sprite.h"
#include "tools/sprites/SpriteArt.h"

namespace fs = std::filesystem;

namespace {

// The build supplies the root as a macro. The paths below derive from this one, so it has to stay
// first: globals in a file are initialised from top to bottom.
const fs::path kRoot = HOPPING_SOURCE_DIR;
const fs::path kArt = kRoot / "assets/Art/UI", kFonts = kRoot / "assets/Fonts";
const fs::path kResources = kRoot / "assets/Resources";

// Binary mode keeps line endings as stored, so the comparison is byte for byte. A file that cannot
// be opened yields an empty string, which then fails against a non-empty sidecar.
std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Every sprite built from its source once.
const std::vector<spriteart::Sprite>& Built() {
    // A function-local static runs the lambda on the first call, so a build failure is reported in
    // whichever test asks first. The vector is never changed afterwards, which keeps the pointers
    // from Find() valid.
    static const std::vector<spriteart::Sprite> sprites = [] {
        std::vector<spriteart::Sprite> out;
        for (const std::string& source : spriteart::ListSources(kArt)) {
            spriteart::Sprite s;
            std::string error;
            EXPECT_TRUE(spriteart::BuildSprite(kArt, kFonts, source, s, error)) << error;
            // A sprite that failed to build is still added, as EXPECT_TRUE does not stop the loop.
            out.push_back(std::move(s));
        }
        return out;
    }();
    return sprites;
}

const spriteart::Sprite* Find(const std::string& resource) {
    for (const auto& s : Built())
        if (s.resource == resource)
            return &s;
    return nullptr;
}

// Starts inside out, so the first point sets all four sides. If no point is found, the width stays
// hugely negative and the size checks in the tests fail.
struct Box {
    float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
};
// The extent of the points of the first path in an SVG text.
Box PathBox(const std::string& svg) {
    Box b;
    std::smatch m;
    if (!std::regex_search(svg, m, std::regex(R"re(d="([^"]*)")re")))
        return b;
    const std::string d = m[1];
    // A pair follows a command letter or whitespace, so "Q1 2 3 4" gives (1, 2) and (3, 4).
    // Control points of curves therefore count too, and the box can be larger than the drawn
    // shape.
    const std::regex pair(R"(([MLQC]|\s)(-?[0-9.]+) (-?[0-9.]+))");
    for (auto it = std::sregex_iterator(d.begin(), d.end(), pair); it != std::sregex_iterator(); ++it) {
        const float x = std::stof((*it)[2]), y = std::stof((*it)[3]);
        b.x0 = std::min(b.x0, x);
        b.x1 = std::max(b.x1, x);
        b.y0 = std::min(b.y0, y);
        b.y1 = std::max(b.y1, y);
    }
    return b;
}

} // namespace

// The committed PNGs and sidecars of every set (the UI sprites and the page's icons) are what the sources
// give today; otherwise run build/default/SpriteBuilder and commit its output.
TEST(SpriteBuilder, CommittedSpritesMatchAFreshRendering) {
    for (const spriteart::SpriteSet& set : spriteart::kSpriteSets) {
        SCOPED_TRACE(set.art);
        const fs::path art = kRoot / set.art, out = kRoot / set.outRoot;
        std::vector<spriteart::Sprite> built;
        // Comparing addresses works because the loop variable is a reference into the array.
        // Built() reads kArt and passes no prefix, so this shortcut holds only while the first set
        // describes that same folder.
        if (&set == &spriteart::kSpriteSets[0]) {
            built = Built();
        } else {
            for (const std::string& source : spriteart::ListSources(art)) {
                spriteart::Sprite s;
                std::string error;
                EXPECT_TRUE(spriteart::BuildSprite(art, kFonts, source, s, error, set.prefix)) << error;
                built.push_back(std::move(s));
            }
        }
        // Without this, a folder in which no sources are found would pass with nothing compared.
        ASSERT_FALSE(built.empty());
        std::set<fs::path> made;
        for (const auto& s : built) {
            SCOPED_TRACE(s.source);
            const fs::path png = out / (s.resource + ".png");
            fs::path sidecar = png;
            // The += operator appends without a separator, so "a.png" becomes "a.png.sprite.json";
            // /= would make it a path inside a folder.
            sidecar += ".sprite.json";
            made.insert(png);
            auto committed = engine::Sprite::LoadTexture(png.string());
            ASSERT_TRUE(committed) << png << " is missing; run SpriteBuilder";
            // Both dimensions are asserted before the pixel loop, which indexes the committed
            // pixels by the length of the fresh ones.
            ASSERT_EQ(committed->width, s.image.width) << "stale; run SpriteBuilder";
            ASSERT_EQ(committed->height, s.image.height) << "stale; run SpriteBuilder";
            // One step of rounding is allowed, for rasteriser builds that differ in the last bit.
            int worst = 0;
            for (size_t i = 0; i < s.image.rgba.size(); ++i)
                worst = std::max(worst, std::abs(int(committed->rgba[i]) - int(s.image.rgba[i])));
            EXPECT_LE(worst, 1) << png << " is stale; run SpriteBuilder";
            if (s.sidecar.empty()) {
                EXPECT_FALSE(fs::exists(sidecar)) << sidecar << " is no longer made; run SpriteBuilder";
            } else {
                made.insert(sidecar);
                EXPECT_EQ(ReadAll(sidecar), s.sidecar) << sidecar << " is stale; run SpriteBuilder";
            }
        }
        // Looks for leftovers in the other direction: a file on disk that no source accounted for
        // above. Paths are compared by their text, so a resource name has to begin with the set's
        // prefix to match.
        for (const auto& e : fs::recursive_directory_iterator(out / set.prefix)) {
            if (e.is_regular_file()) {
                EXPECT_TRUE(made.count(e.path())) << e.path() << " has no source any more; run SpriteBuilder";
            }
        }
    }
}

TEST(SpriteBuilder, RenderingIsDeterministic) {
    // The name: text outlines, gradients and strokes.
    const spriteart::Sprite& first = *Find(UITheme::Sprites::Logo);
    spriteart::Sprite again;
    std::string error;
    ASSERT_TRUE(spriteart::BuildSprite(kArt, kFonts, first.source, again, error)) << error;
    // Comparing encoded bytes covers the encoder as well as the rasteriser, with no rounding
    // allowed here.
    EXPECT_EQ(spriteart::EncodePng(again.image), spriteart::EncodePng(first.image));
}

// The screens load these paths; each must be made, and the white shapes must be white (the screens colour
// them) and slice where the theme says they do.
TEST(SpriteBuilder, EveryThemeSpriteIsMadeAndLoads) {
    using namespace UITheme::Sprites;
    struct Case {
        const char* path;
        bool white;
        bool sliced;
    };
    const Case cases[] = {
        {Panel, true, true},         {Pill, true, true},      {PillSmall, true, true},
        {Bar, true, true},           {Circle, true, false},   {Ring, true, false},
        {SkyGradient, false, false}, {Logo, false, false},    {SplashBall, false, false},
        {Coin, false, false},        {Star, false, false},    {StarSlot, false, false},
        {Gear, false, false},        {List, false, false},    {Lock, false, false},
        {Play, false, false},        {Retry, false, false},   {Next, false, false},
        {Home, false, false},        {Close, false, false},   {Check, false, false},
        {Music, false, false},       {Sound, false, false},   {Vibration, false, false},
        {Advert, false, false},      {Segment, false, false}, {Flag, false, false},
        {Finger, false, false},      {Rays, true, false},     {ToggleKnob, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const spriteart::Sprite* s = Find(c.path);
        ASSERT_TRUE(s) << "no source makes this sprite";
        // Has to exist before the load, so that a warning logged by a load that still succeeds
        // fails the test.
        engine::LogCapture log;
        auto loaded = engine::Sprite::Load((kResources / (std::string(c.path) + ".png")).string());
        ASSERT_TRUE(loaded) << log.All();
        EXPECT_TRUE(log.All().empty()) << log.All();
        const bool sliced = loaded->border.left > 0 || loaded->border.right > 0;
        EXPECT_EQ(sliced, c.sliced);
        if (c.sliced) {
            // The border covers the round corners: half the height, at least, for round ends.
            EXPECT_GE(loaded->border.top + loaded->border.bottom, loaded->height * 0.6f);
        }
        bool visible = false, allWhite = true;
        const auto& px = loaded->texture->rgba;
        // Four bytes per pixel, alpha last. Fully transparent pixels are skipped, but soft edges
        // must keep full white: 255, 255, 255, 128 passes, while a premultiplied 128, 128, 128,
        // 128 does not.
        for (size_t i = 0; i < px.size(); i += 4) {
            visible |= px[i + 3] > 0;
            if (px[i + 3] > 0 && (px[i] != 255 || px[i + 1] != 255 || px[i + 2] != 255))
                allWhite = false;
        }
        EXPECT_TRUE(visible);
        if (c.white) {
            EXPECT_TRUE(allWhite) << "a tinted shape must be pure white";
        }
    }
}

// Text is drawn from the shipped font's outlines, never from the machine's fonts, and bad text elements
// are refused with a message.
TEST(SpriteBuilder, TextBecomesGlyphOutlines) {
    std::string out, error;
    const std::string svg =
        R"(<svg width="200" height="100"><text x="100" y="70" font-family="DejaVuSans-Bold" )"
        R"(font-size="60" text-anchor="middle" fill="#FF6B57">Hi &amp; o</text></svg>)";
    ASSERT_TRUE(spriteart::ExpandText(svg, kFonts, out, error)) << error;
    EXPECT_EQ(out.find("<text"), std::string::npos);
    std::string commented;
    ASSERT_TRUE(spriteart::ExpandText("<svg><!-- a <text> here --></svg>", kFonts, commented, error))
        << error;
    // Markup inside an XML comment must come through untouched, not be taken for a text element.
    EXPECT_EQ(commented, "<svg><!-- a <text> here --></svg>");
    EXPECT_NE(out.find("fill=\"#FF6B57\""), std::string::npos);
    EXPECT_EQ(out.find("font-size"), std::string::npos);
    // Centred on x = 100: the outline's horizontal extent is about symmetric round it.
    const Box box = PathBox(out);
    EXPECT_NEAR((box.x0 + box.x1) / 2, 100, 4);
    EXPECT_GT(box.x1 - box.x0, 60);
    // Per-character shifts add up along the line (SVG's dy), and rotate turns a glyph about its pen.
    auto expand = [&](const std::string& attrs, const char* text) {
        std::string o;
        EXPECT_TRUE(spriteart::ExpandText(
            "<text x=\"50\" y=\"80\" font-size=\"60\" " + attrs + ">" + text + "</text>", kFonts, o, error))
            << error;
        return PathBox(o);
    };
    // The first letter stays and the second drops by 30, so the box of two equal letters grows by
    // 30 in height.
    const Box plain = expand("", "ll"), shifted = expand("dy=\"0 30\"", "ll");
    EXPECT_NEAR(shifted.y1 - shifted.y0, plain.y1 - plain.y0 + 30, 1);
    // An "l" is tall and narrow, so a quarter turn must swap its sides: the turned width equals
    // the upright height.
    const Box upright = expand("", "l"), turned = expand("rotate=\"90\"", "l");
    EXPECT_GT(upright.y1 - upright.y0, 2 * (upright.x1 - upright.x0));
    EXPECT_GT(turned.x1 - turned.x0, 2 * (turned.y1 - turned.y0));
    EXPECT_NEAR(turned.x1 - turned.x0, upright.y1 - upright.y0, 1);
    spriteart::Image image;
    ASSERT_TRUE(spriteart::Rasterise(out, image, error)) << error;
    EXPECT_EQ(image.width, 200);

    // Each input has one defect, paired with a fragment its error message must contain.
    const struct {
        const char* svg;
        const char* message;
    } bad[] = {
        {R"(<svg width="9" height="9"><text font-family="NoSuchFont">a</text></svg>)", "NoSuchFont"},
        {R"(<svg width="9" height="9"><text>a</svg>)", "closing tag"},
        {R"(<svg width="9" height="9"><text>a<tspan>b</tspan></text></svg>)", "markup"},
        {R"(<svg width="9" height="9"><text rotate="ten">a</text></svg>)", "rotate"},
    };
    for (const auto& b : bad) {
        SCOPED_TRACE(b.svg);
        // Cleared so that a message left from the previous case cannot satisfy the search.
        error.clear();
        EXPECT_FALSE(spriteart::ExpandText(b.svg, kFonts, out, error));
        EXPECT_NE(error.find(b.message), std::string::npos) << error;
    }
    // A root without a pixel size cannot be rasterised at a known size.
    EXPECT_FALSE(
        spriteart::Rasterise(R"(<svg xmlns="http://www.w3.org/2000/svg" width="50%"/>)", image, error));
}
