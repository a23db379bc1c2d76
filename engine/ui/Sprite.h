#pragma once
// A picture for UI images: a rectangle of a texture, with the border that sliced images keep unscaled.
#include <memory>
#include <string>

#include "engine/reflect/Field.h"
#include "engine/render/Texture.h"

namespace engine {

struct SpriteBorder {
    float left = 0, bottom = 0, right = 0, top = 0; // pixels
};

class Sprite : public Asset {
  public:
    static constexpr const char* kAssetKind = "sprite";

    std::shared_ptr<Texture> texture;
    float x = 0, y = 0, width = 0, height = 0; // pixels of the texture, from its top-left corner
    SpriteBorder border;
    float pixelsPerUnit = 100;

    Vec2 Size() const { return {width, height}; }
    // Texture coordinates of a point given as fractions of the rectangle (fy = 0 at its bottom edge).
    Vec2 Uv(float fx, float fy) const;

    // Reads a PNG file into an RGBA texture (see ReadPng); null and one logged line on failure.
    static std::shared_ptr<Texture> LoadTexture(const std::string& path);
    // A sprite covering the whole image file. An optional sidecar "<path>.sprite.json" may give "rect"
    // ([x, y, width, height], top-left origin), "border" ([left, bottom, right, top]) and "pixelsPerUnit".
    static std::shared_ptr<Sprite> Load(const std::string& path);
    static std::shared_ptr<Sprite> FromTexture(std::shared_ptr<Texture> texture, SpriteBorder border = {});
};

} // namespace engine
