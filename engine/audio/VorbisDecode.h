#pragma once
// Ogg Vorbis decoding for audio clips, kept apart so the decoder's implementation lives in one source file.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// Decodes a whole Ogg Vorbis stream to interleaved 16-bit samples; false when the data cannot be decoded.
bool DecodeVorbis(const uint8_t* data, size_t size, std::vector<int16_t>& samples, int& channels,
                  int& sampleRate);

} // namespace engine
