#pragma once
// The UI sprites of the game, made from hand-written SVG files: every "<name>.svg" under the art folder
// becomes "UI/Sprites/<name>.png" in the resources, rasterised at the size its root element gives. Text in a
// source is drawn with the outlines of a font shipped in assets/Fonts (font-family is the font's file name),
// so the result never depends on the fonts of the machine. A root attribute data-border="left bottom right
// top" (pixels) or data-pixels-per-unit="N" adds the sidecar "<png>.sprite.json" that the engine's sprite
// loader reads.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace spriteart {

// Straight (not premultiplied) RGBA, rows from the top.
struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
};

struct Sprite {
    std::string source;   // under the art folder, "/"-separated, e.g. "Common/Panel.svg"
    std::string resource; // resource path without extension, e.g. "UI/Sprites/Common/Panel"
    Image image;
    bool sliced = false;
    float border[4] = {0, 0, 0, 0}; // left, bottom, right, top
    std::string sidecar;            // text of "<png>.sprite.json"; empty when the sprite needs none
};

// The folder of the resources that the builder owns: every file under it is made from a source.
inline constexpr const char* kOutputFolder = "UI/Sprites";

// A folder of sources and where its pictures go: "<art>/<name>.svg" becomes "<outRoot>/<prefix>/<name>.png".
// The game's UI sprites go into its resources; the browser page's icons beside the page.
struct SpriteSet {
    const char* art;     // under the source root
    const char* outRoot; // under the source root
    const char* prefix;  // the folder under outRoot that the builder owns
};
inline constexpr SpriteSet kUiSprites{"assets/Art/UI", "assets/Resources", kOutputFolder};
inline constexpr SpriteSet kPageIcons{"assets/Art/Web", "engine/platform/web/page", "icons"};
inline constexpr SpriteSet kSpriteSets[] = {kUiSprites, kPageIcons};

// Sources under the art folder, sorted, "/"-separated.
std::vector<std::string> ListSources(const std::filesystem::path& artDir);

// Replaces every <text> element with a <path> of the glyph outlines (x, y, font-size, font-family,
// text-anchor, letter-spacing and the per-character lists dy and rotate are read; other attributes are
// kept). False and a message when a font is
// missing or a text element is malformed.
bool ExpandText(std::string_view svg, const std::filesystem::path& fontsDir, std::string& out,
                std::string& error);

// Renders an SVG document at its own width and height.
bool Rasterise(const std::string& svg, Image& out, std::string& error);

// One sprite from its source, ready to be written or compared.
bool BuildSprite(const std::filesystem::path& artDir, const std::filesystem::path& fontsDir,
                 const std::string& source, Sprite& out, std::string& error,
                 std::string_view outputFolder = kOutputFolder);

// PNG bytes of an image; the same pixels always give the same bytes.
std::vector<uint8_t> EncodePng(const Image& image);

// A review sheet: every sprite on a neutral backdrop, the white shapes tinted with the palette and sliced
// to button and panel sizes, and two mock screens of them at half the reference size; labels use a font
// of fontsDir.
Image ContactSheet(const std::vector<Sprite>& sprites, const std::filesystem::path& fontsDir);

} // namespace spriteart
