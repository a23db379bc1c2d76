/*
 * Reads small PNG images through three entry points: a sprite's texture loader for files on disk,
 * the decoder for bytes already in memory, and the file reader for a path that does not exist.
 * Results are judged by size and pixels, refusals by a null texture plus the error lines that a
 * LogCapture gathers while it is in scope, so the capture has to exist before the read.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/render/PngFile.h"
#include "engine/render/Texture.h"
#include "engine/ui/Sprite.h"

using namespace engine;

namespace {
const std::filesystem::path kImages = std::filesystem::path(HOPPING_SOURCE_DIR) / "tests/fuzz/corpus/png";
} // namespace

// Small images of each colour type decode; damaged ones (a huge declared size, another format's header under
// a PNG name, a cut-off file) are refused before decoding with one error line naming the file.
TEST(PngFileTest, ReadsPngsInTheSizeLimitAndRefusesOthersWithOneLine) {
    const struct {
        const char* file;
        int width, height; // 0: refused
        // Text expected right after "could not be read: ". An empty one leaves the reason open and
        // checks only the path. It is null for accepted files, whose branch never appends it.
        const char* why;
    } cases[] = {
        {"rgba-2x2.png", 2, 2, nullptr},
        {"rgb-3x2.png", 3, 2, nullptr},
        {"gray1-8x1.png", 8, 1, nullptr},
        {"palette-2x2.png", 2, 2, nullptr},
        {"bomb-16000x16000.png", 0, 0, "16000x16000 pixels is more than the 4096x4096 allowed"},
        {"wide-4097x1.png", 0, 0, "4097x1 pixels is more than the 4096x4096 allowed"},
        {"empty-0x1.png", 0, 0, ""},
        {"cut-off.png", 0, 0, ""},
        {"other-format-header.png", 0, 0, "not a PNG image"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = (kImages / c.file).string();
        // Made anew for each case, so the count of one error line is not mixed with earlier cases.
        LogCapture log;
        std::shared_ptr<Texture> t = Sprite::LoadTexture(path);
        if (c.width) {
            ASSERT_TRUE(t) << log.All();
            EXPECT_EQ(t->width, c.width);
            EXPECT_EQ(t->height, c.height);
            // Four bytes a pixel whatever the file's colour type: the 8x1 grey image gives 32
            // bytes.
            EXPECT_EQ(t->rgba.size(), static_cast<size_t>(c.width) * c.height * 4);
            EXPECT_TRUE(log.lines.empty()) << log.All();
        } else {
            EXPECT_FALSE(t);
            ASSERT_EQ(log.Count(LogLevel::Error), 1) << log.All();
            EXPECT_TRUE(log.Contains("image \"" + path + "\" could not be read: " + c.why)) << log.All();
        }
    }
}

TEST(PngFileTest, DecodedPixelsKeepTheirColoursAndRowOrder) {
    std::ifstream in(kImages / "rgba-2x2.png", std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    auto t = DecodePng(bytes.data(), bytes.size(), "rgba-2x2.png");
    ASSERT_TRUE(t);
    // Red and half-transparent green, then blue and white; flipped rows would start with blue.
    const std::vector<uint8_t> expected = {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0, 255, 255, 255, 255};
    EXPECT_EQ(t->rgba, expected);
}

TEST(PngFileTest, AMissingFileIsOneLineNamingIt) {
    LogCapture log;
    EXPECT_FALSE(ReadPng("no/such/image.png"));
    ASSERT_EQ(log.Count(LogLevel::Error), 1) << log.All();
    EXPECT_TRUE(log.Contains("image \"no/such/image.png\" could not be read")) << log.All();
}
