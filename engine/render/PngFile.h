#pragma once
// PNG files: RGBA8 pixels (rows from the top) written out, and images read in as textures.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct Texture;

// False with a log line on failure.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);

// The widest and tallest image read. Sizes are checked in the header before anything is decoded, so a small
// file that declares a huge picture is refused without the memory it would take.
constexpr int kMaxImageSide = 4096;

// Decodes PNG bytes to an RGBA texture; null and one error line naming `name` when they are not a PNG, the
// image is larger than kMaxImageSide either way, or it does not decode. Throws std::bad_alloc when memory
// runs out.
std::shared_ptr<Texture> DecodePng(const uint8_t* data, size_t size, const std::string& name);
// Reads a PNG file as DecodePng does, naming the file in its error line.
std::shared_ptr<Texture> ReadPng(const std::string& path);

} // namespace engine
