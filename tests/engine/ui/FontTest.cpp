// Font files as they arrive from disk: cut short, damaged inside, and the shipped ones glyph by glyph.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/ui/Font.h"
#include "engine/ui/FontFile.h"

using namespace engine;

namespace {
std::vector<uint8_t> ReadFont(const char* name) {
    std::ifstream in(std::string(HOPPING_SOURCE_DIR "/assets/Fonts/") + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Lays out and rasterises every printable ASCII character and a few pairs, as drawing text would.
void DrawEverything(Font& font) {
    for (uint32_t cp = 32; cp < 127; ++cp) {
        font.GetGlyph(cp, 40);
        font.Kerning(cp, 'A', 40);
    }
    font.GetGlyph(0x4E2D, 40);
    font.GetMetrics(40);
}
} // namespace

TEST(FontTest, ATruncatedFileIsRefusedOrDrawsSafely) {
    const std::vector<uint8_t> whole = ReadFont("DejaVuSans.ttf");
    ASSERT_GT(whole.size(), 700000u);
    const struct {
        size_t length;
        bool loads; // the tables it needs all lie before the cut
    } cases[] = {
        {0, false},      {3, false},      {11, false},    {12, false},     {100, false},
        {331, false},    {48900, false},  {56000, false}, {600000, false}, {614180, false},
        {655700, false}, {680640, false}, {680700, true}, {700000, true},  {whole.size() - 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        LogCapture log;
        auto font =
            Font::FromMemory(std::vector<uint8_t>(whole.begin(), whole.begin() + c.length), "cut.ttf");
        EXPECT_EQ(static_cast<bool>(font), c.loads);
        if (font) {
            DrawEverything(*font);
            EXPECT_TRUE(font->GetGlyph('H', 40).exists);
            EXPECT_EQ(log.Count(LogLevel::Error), 0) << log.All();
        } else {
            ASSERT_EQ(log.Count(LogLevel::Error), 1) << log.All();
            EXPECT_TRUE(log.Contains("cut.ttf")) << log.All();
        }
    }
}

TEST(FontTest, AGlyphWithADamagedOutlineIsTreatedAsMissing) {
    std::vector<uint8_t> bytes = ReadFont("DejaVuSans.ttf");
    FontFile probe;
    std::string problem;
    ASSERT_TRUE(probe.Check(bytes, problem)) << problem;
    const int a = probe.GlyphIndex('A');
    ASSERT_GT(a, 0);
    // The glyph 'A' becomes a composite made of itself; its neighbour 'B' gets a box that hides its points.
    const uint32_t glyf = 56648;
    auto locaOffset = [&](int g) { // DejaVu's index uses 32-bit offsets
        const uint8_t* p = &bytes[655612 + 4 * g];
        return glyf + (uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]);
    };
    const uint32_t atA = locaOffset(a), atB = locaOffset(probe.GlyphIndex('B'));
    const uint8_t selfComposite[] = {0xff,       0xff, 0, 0, 0, 0, 0, 10, 0, 10, 0x00, 0x03, uint8_t(a >> 8),
                                     uint8_t(a), 0,    0, 0, 0};
    std::copy(std::begin(selfComposite), std::end(selfComposite), bytes.begin() + atA);
    const uint8_t tinyBox[] = {0, 0, 0, 0, 0, 1, 0, 1};
    std::copy(std::begin(tinyBox), std::end(tinyBox), bytes.begin() + atB + 2);

    LogCapture log;
    auto font = Font::FromMemory(bytes, "damaged.ttf");
    ASSERT_TRUE(font);
    EXPECT_FALSE(font->GetGlyph('A', 40).exists);
    EXPECT_FALSE(font->GetGlyph('B', 40).exists);
    EXPECT_TRUE(font->GetGlyph('C', 40).exists);
    DrawEverything(*font);
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << log.All();
}

TEST(FontTest, EveryGlyphOfTheShippedFontsPassesTheChecks) {
    const std::pair<const char*, uint32_t> fonts[] = {{"DejaVuSans.ttf", 'A'},
                                                      {"DroidSansFallbackFull.ttf", 0x4E2D}};
    for (auto [name, sample] : fonts) {
        SCOPED_TRACE(name);
        const std::vector<uint8_t> bytes = ReadFont(name);
        FontFile file;
        std::string problem;
        ASSERT_TRUE(file.Check(bytes, problem)) << problem;
        EXPECT_TRUE(file.KernUsable());
        EXPECT_TRUE(file.PairPositioningUsable());
        int refused = 0;
        for (int g = 0; g < file.GlyphCount(); ++g)
            refused += !file.GlyphUsable(g);
        EXPECT_EQ(refused, 0);
        EXPECT_NE(file.GlyphIndex(sample), 0);
    }
}
