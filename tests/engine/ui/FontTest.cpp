// Font files as they arrive from disk: cut short, damaged inside, and the shipped ones glyph by glyph.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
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

uint32_t Be32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | b[at + 3];
}

// The offset of a table, read from the font's table directory.
uint32_t TableOffset(const std::vector<uint8_t>& font, const char* tag) {
    const size_t tables = size_t(font[4]) << 8 | font[5];
    for (size_t i = 0; i < tables; ++i)
        if (std::equal(tag, tag + 4, font.begin() + 12 + 16 * i))
            return Be32(font, 12 + 16 * i + 8);
    return 0;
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
    ASSERT_GT(whole.size(), 1000u);
    // Cuts inside the header, the directory and each table the rasteriser needs refuse the font; cuts after
    // the last of them (in the names and the rest) leave a font that draws.
    size_t lastNeeded = 0;
    std::vector<std::pair<size_t, bool>> cases = {
        {0, false}, {3, false}, {11, false}, {12, false}, {40, false}};
    for (const char* tag : {"cmap", "head", "hhea", "hmtx", "loca", "glyf", "maxp"}) {
        const uint32_t at = TableOffset(whole, tag);
        ASSERT_GT(at, 0u) << tag;
        cases.push_back({at + 2, false});
        for (size_t i = 0; i < (size_t(whole[4]) << 8 | whole[5]); ++i)
            if (std::equal(tag, tag + 4, whole.begin() + 12 + 16 * i))
                lastNeeded = std::max<size_t>(lastNeeded, at + Be32(whole, 12 + 16 * i + 12));
    }
    ASSERT_LT(lastNeeded + 8, whole.size());
    cases.push_back({lastNeeded + 8, true});
    cases.push_back({whole.size() - 1, true});
    struct Case {
        size_t length;
        bool loads;
    };
    for (const auto& [length, loads] : cases) {
        const Case c{length, loads};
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
    const uint32_t glyf = TableOffset(bytes, "glyf"), loca = TableOffset(bytes, "loca");
    ASSERT_EQ(bytes[TableOffset(bytes, "head") + 51], 1); // 32-bit glyph offsets
    auto locaOffset = [&](int g) { return glyf + Be32(bytes, loca + 4 * size_t(g)); };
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
    int fonts = 0;
    for (const auto& e : std::filesystem::recursive_directory_iterator(HOPPING_SOURCE_DIR "/assets/Fonts")) {
        if (e.path().extension() != ".ttf")
            continue;
        ++fonts;
        SCOPED_TRACE(e.path().string());
        std::ifstream in(e.path(), std::ios::binary);
        const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                         std::istreambuf_iterator<char>()};
        FontFile file;
        std::string problem;
        ASSERT_TRUE(file.Check(bytes, problem)) << problem;
        EXPECT_TRUE(file.KernUsable());
        EXPECT_TRUE(file.PairPositioningUsable());
        int refused = 0;
        for (int g = 0; g < file.GlyphCount(); ++g)
            refused += !file.GlyphUsable(g);
        EXPECT_EQ(refused, 0);
        EXPECT_GT(file.GlyphCount(), 1);
    }
    EXPECT_GE(fonts, 2);
}
