#include "engine/audio/VorbisDecode.h"

#include <algorithm>
#include <climits>
#include <memory>

#include <stb_vorbis.h>

namespace engine {

namespace {
constexpr int kFirstArena = 1 << 18;
constexpr int kLargestArena = 1 << 26;
} // namespace

bool DecodeVorbis(const uint8_t* data, size_t size, std::vector<int16_t>& samples, int& channels,
                  int& sampleRate) {
    if (size > static_cast<size_t>(INT_MAX))
        return false;
    // The decoder takes all its memory from one arena of ours: its own allocations leak on some error paths
    // of damaged streams, and an arena is freed whole whatever happens. Too small an arena is retried larger.
    for (int arenaSize = kFirstArena; arenaSize <= kLargestArena; arenaSize *= 2) {
        std::unique_ptr<char[]> arena(new char[static_cast<size_t>(arenaSize)]);
        stb_vorbis_alloc alloc{arena.get(), arenaSize};
        int error = 0;
        stb_vorbis* v = stb_vorbis_open_memory(data, static_cast<int>(size), &error, &alloc);
        if (!v) {
            if (error == VORBIS_outofmem)
                continue;
            return false;
        }
        const stb_vorbis_info info = stb_vorbis_get_info(v);
        if (info.channels <= 0 || info.sample_rate == 0 ||
            info.sample_rate > static_cast<unsigned>(INT_MAX)) {
            stb_vorbis_close(v);
            return false;
        }
        const size_t block = static_cast<size_t>(info.channels) * 4096;
        std::vector<int16_t> out(block);
        size_t used = 0;
        for (;;) {
            if (out.size() - used < block)
                out.resize(out.size() * 2);
            const size_t room = std::min(out.size() - used, static_cast<size_t>(INT_MAX));
            const int frames = stb_vorbis_get_frame_short_interleaved(v, info.channels, out.data() + used,
                                                                      static_cast<int>(room));
            if (frames <= 0)
                break;
            used += static_cast<size_t>(frames) * static_cast<size_t>(info.channels);
        }
        stb_vorbis_close(v);
        out.resize(used);
        samples = std::move(out);
        channels = info.channels;
        sampleRate = static_cast<int>(info.sample_rate);
        return true;
    }
    return false;
}

} // namespace engine
