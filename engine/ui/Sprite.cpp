/*
 * Builds sprites from PNG files or from textures already in memory, and maps points of a sprite's
 * rectangle to texture coordinates. Loading reads the image first, wraps it in a sprite covering
 * the whole texture, then lets the sidecar override rectangle, border and scale. An unreadable
 * image gives null, while a bad sidecar costs only its own settings.
 */
#include "engine/ui/Sprite.h"

#include <fcntl.h>

#include <nlohmann/json.hpp>

#include "engine/core/FileAccess.h"
#include "engine/core/Log.h"
#include "engine/render/PngFile.h"

namespace engine {

// The rectangle's y runs down from the texture's top while fy runs up, hence 1 - fy. A 32x32
// rectangle at (64, 0) of a 128x128 texture maps (0, 0) to (0.5, 0.25).
Vec2 Sprite::Uv(float fx, float fy) const {
    if (!texture || texture->width <= 0 || texture->height <= 0)
        return {fx, 1.f - fy};
    const float tw = static_cast<float>(texture->width), th = static_cast<float>(texture->height);
    return {(x + fx * width) / tw, (y + (1.f - fy) * height) / th};
}

std::shared_ptr<Texture> Sprite::LoadTexture(const std::string& path) {
    return ReadPng(path);
}

std::shared_ptr<Sprite> Sprite::FromTexture(std::shared_ptr<Texture> texture, SpriteBorder border) {
    auto s = std::make_shared<Sprite>();
    if (texture) {
        s->width = static_cast<float>(texture->width);
        s->height = static_cast<float>(texture->height);
    }
    s->texture = std::move(texture);
    s->border = border;
    return s;
}

std::shared_ptr<Sprite> Sprite::Load(const std::string& path) {
    auto texture = LoadTexture(path);
    if (!texture)
        return nullptr;
    auto s = FromTexture(std::move(texture));
    s->assetPath = path;
    // The sidecar is optional; one that is there but cannot be read is reported and left out.
    OutsideFile sidecar = OutsideFile::Open(path + ".sprite.json", O_RDONLY);
    std::string meta;
    if (!sidecar.IsOpen() || !sidecar.ReadAll(meta)) {
        if (sidecar.GetStatus() != OutsideFile::Status::Missing)
            LogError("sprite \"" + path + "\": the sidecar \"" + path + ".sprite.json\" " + sidecar.Error());
        return s;
    }
    // With exceptions turned off, malformed text gives a discarded value, which is tested below
    // before any key is used.
    Json j = Json::parse(meta, nullptr, false);
    // An absent key succeeds and leaves the defaults in `out`. A failure may leave `out` half
    // written, so the callers pass local arrays and the sprite changes only after all checks pass.
    auto numbers = [&](const char* key, float* out, size_t n) {
        if (!j.contains(key))
            return true;
        const Json& a = j[key];
        if (!a.is_array() || a.size() != n)
            return false;
        for (size_t i = 0; i < n; ++i) {
            if (!a[i].is_number())
                return false;
            out[i] = a[i].get<float>();
        }
        return true;
    };
    float rect[4] = {s->x, s->y, s->width, s->height};
    float border[4] = {0, 0, 0, 0};
    if (j.is_discarded() || !j.is_object() || !numbers("rect", rect, 4) || !numbers("border", border, 4) ||
        (j.contains("pixelsPerUnit") && !j["pixelsPerUnit"].is_number())) {
        LogError("sprite settings \"" + path + ".sprite.json\" are malformed; the whole image is used");
        return s;
    }
    s->x = rect[0];
    s->y = rect[1];
    s->width = rect[2];
    s->height = rect[3];
    s->border = {border[0], border[1], border[2], border[3]};
    if (j.contains("pixelsPerUnit") && j["pixelsPerUnit"].get<float>() > 0)
        s->pixelsPerUnit = j["pixelsPerUnit"].get<float>();
    return s;
}

} // namespace engine
