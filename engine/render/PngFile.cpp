#include "engine/render/PngFile.h"

#include <filesystem>

#include "engine/core/FileAccess.h"
#include "engine/core/Log.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace engine {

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
