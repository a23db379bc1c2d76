#include "engine/audio/VorbisDecode.h"

#include <climits>
#include <cstdlib>

#include <stb_vorbis.h>

namespace engine {

bool DecodeVorbis(const uint8_t* data, size_t size, std::vector<int16_t>& samples, int& channels,
                  int& sampleRate) {
    if (size > static_cast<size_t>(INT_MAX))
        return false;
    short* out = nullptr;
    int ch = 0, rate = 0;
    int frames = stb_vorbis_decode_memory(data, static_cast<int>(size), &ch, &rate, &out);
    if (frames < 0 || ch <= 0 || rate <= 0) {
        std::free(out);
        return false;
    }
    samples.assign(out, out + static_cast<size_t>(frames) * static_cast<size_t>(ch));
    std::free(out);
    channels = ch;
    sampleRate = rate;
    return true;
}

} // namespace engine
