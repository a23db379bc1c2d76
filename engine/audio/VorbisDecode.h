#pragma once
// Ogg Vorbis decoding for audio clips, kept apart so the decoder's implementation lives in one source file.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// The most interleaved samples a decoded stream may hold (128 MB of 16-bit sound: over ten minutes of 48 kHz
// stereo). A few bytes of a hostile stream can claim far more sound than that.
constexpr size_t kMaxVorbisSamples = size_t(64) << 20;

// Decodes a whole Ogg Vorbis stream to interleaved 16-bit samples; false when the data cannot be decoded or
// would decode to more than `maxSamples` samples.
bool DecodeVorbis(const uint8_t* data, size_t size, std::vector<int16_t>& samples, int& channels,
                  int& sampleRate, size_t maxSamples = kMaxVorbisSamples);

} // namespace engine
