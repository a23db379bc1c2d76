#include "engine/render/PngFile.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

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
    errno = 0;
    if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
        LogError("Screenshot: cannot write \"" + path + "\"" +
                 (errno ? std::string(" (") + std::strerror(errno) + ")" : std::string()));
        return false;
    }
    return true;
}

} // namespace engine
