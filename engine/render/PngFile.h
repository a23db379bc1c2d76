#pragma once
// Writes RGBA8 pixels (rows from the top) as a PNG file; false with a log line on failure.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);

} // namespace engine
