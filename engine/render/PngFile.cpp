#include "engine/render/PngFile.h"

#include <cstring>
#include <filesystem>
#include <new>

#include "engine/core/FileAccess.h"
#include "engine/core/Log.h"
#include "engine/render/Texture.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

// Only the PNG decoder is built: bytes in another format are refused, whatever the file is called.
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

namespace engine {

namespace {
std::shared_ptr<Texture> Refuse(const std::string& name, const std::string& why) {
    LogError("image \"" + name + "\" could not be read: " + why);
    return nullptr;
}
} // namespace

std::shared_ptr<Texture> DecodePng(const uint8_t* data, size_t size, const std::string& name) {
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (size < sizeof kSignature || std::memcmp(data, kSignature, sizeof kSignature) != 0)
        return Refuse(name, "not a PNG image");
    if (size > static_cast<size_t>(INT32_MAX))
        return Refuse(name, "the file is too large");
    const int length = static_cast<int>(size);
    int w = 0, h = 0, n = 0;
    if (!stbi_info_from_memory(data, length, &w, &h, &n))
        return Refuse(name, stbi_failure_reason() ? stbi_failure_reason() : "a damaged header");
    if (w <= 0 || h <= 0 || w > kMaxImageSide || h > kMaxImageSide)
        return Refuse(name, std::to_string(w) + "x" + std::to_string(h) + " pixels is more than the " +
                                std::to_string(kMaxImageSide) + "x" + std::to_string(kMaxImageSide) +
                                " allowed");
    unsigned char* pixels = stbi_load_from_memory(data, length, &w, &h, &n, 4);
    if (!pixels) {
        const char* reason = stbi_failure_reason();
        // Memory running out is not a fault of the file: it goes to whoever reports allocation failures.
        if (reason && std::strcmp(reason, "outofmem") == 0)
            throw std::bad_alloc();
        return Refuse(name, reason ? reason : "it does not decode");
    }
    auto t = std::make_shared<Texture>();
    t->width = w;
    t->height = h;
    try {
        t->rgba.assign(pixels, pixels + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    } catch (...) {
        stbi_image_free(pixels);
        throw;
    }
    stbi_image_free(pixels);
    return t;
}

std::shared_ptr<Texture> ReadPng(const std::string& path) {
    std::vector<uint8_t> bytes;
    std::string error;
    if (!ReadOutsideFile(path, bytes, &error))
        return Refuse(path, "the file " + error);
    return DecodePng(bytes.data(), bytes.size(), path);
}

bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * height * 4) {
        LogError("Screenshot: no pixels to write to \"" + path + "\"");
        return false;
    }
    // The file's own folder is made when it is missing, but never a chain of folders: a mistyped path
    // must not leave folders all over the disk.
    std::error_code ec;
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (!parent.empty() && !std::filesystem::is_directory(parent, ec)) {
        std::filesystem::create_directory(parent, ec);
        if (ec) {
            LogError("Screenshot: cannot write \"" + path + "\": its folder cannot be made (" + ec.message() +
                     ")");
            return false;
        }
    }
    // Encoded in memory, then written through the checked file path: a full disk or a size limit fails the
    // write (and leaves no partial file) instead of passing as a success.
    std::string encoded;
    auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
    };
    if (!stbi_write_png_to_func(append, &encoded, width, height, 4, rgba.data(), width * 4)) {
        LogError("Screenshot: cannot encode \"" + path + "\"");
        return false;
    }
    std::string error;
    if (!WriteOutsideFile(path, encoded, error)) {
        LogError("Screenshot: cannot write \"" + path + "\": " + error);
        return false;
    }
    return true;
}

} // namespace engine
