#include "engine/audio/VorbisDecode.h"

#include <alloca.h>
#include <assert.h>
#include <limits.h>
#include <malloc.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <climits>
#include <csetjmp>
#include <cstring>
#include <unordered_set>

namespace engine {
namespace {
// Every block the decoder allocates is tracked while it decodes: its setup leaks what it allocated on some
// error paths of damaged streams, and whatever is still held when a decode ends is freed here.
std::unordered_set<void*>* g_Held = nullptr;
// A size field of a damaged stream can ask for gigabytes (or, overflowed, for a "negative" size). A request
// beyond what any stream's setup needs ends the whole decode at once; everything it held is tracked and
// freed. The decoded sound itself is not one of these blocks: it is gathered below, under its own limit.
constexpr size_t kLargestBlock = size_t(64) << 20;
std::jmp_buf* g_Abort = nullptr;

void* TrackedMalloc(size_t size) {
    if (size > kLargestBlock && g_Abort)
        std::longjmp(*g_Abort, 1);
    // Zeroed: on some error paths the decoder frees every entry of a list of blocks it had not filled yet.
    void* p = ::calloc(1, size);
    if (p && g_Held)
        g_Held->insert(p);
    return p;
}

void* TrackedRealloc(void* old, size_t size) {
    if (size > kLargestBlock && g_Abort)
        std::longjmp(*g_Abort, 1);
    void* p = ::realloc(old, size);
    if (p && g_Held) {
        g_Held->erase(old);
        g_Held->insert(p);
    }
    return p;
}

void TrackedFree(void* p) {
    if (p && g_Held)
        g_Held->erase(p);
    ::free(p);
}
} // namespace
} // namespace engine

// The decoder's implementation (our copy, mended for damaged streams), with its allocations routed through
// the tracker above (the C headers it includes are already in, so the names are replaced in its own code
// only). Samples are converted to integers by a plain clamped conversion: the decoder's faster trick relies
// on signed overflow for the out-of-range values a damaged stream decodes to.
#define STB_VORBIS_NO_FAST_SCALED_FLOAT
#define STB_VORBIS_NO_STDIO
#define malloc(size) engine::TrackedMalloc(size)
#define realloc(p, size) engine::TrackedRealloc(p, size)
#define free(p) engine::TrackedFree(p)
#include "engine/audio/third_party/stb_vorbis.h"
#undef malloc
#undef realloc
#undef free

namespace engine {

namespace {
// The bytes of the stream's second packet (the comment header), as far as the data holds them.
std::vector<uint8_t> CommentPacket(const uint8_t* data, size_t size) {
    std::vector<uint8_t> packet;
    int index = 0;
    size_t at = 0;
    while (at + 27 <= size && std::memcmp(data + at, "OggS", 4) == 0) {
        const size_t segments = data[at + 26];
        if (at + 27 + segments > size)
            break;
        size_t body = at + 27 + segments;
        for (size_t s = 0; s < segments; ++s) {
            const size_t length = data[at + 27 + s];
            if (index == 1 && body < size)
                packet.insert(packet.end(), data + body, data + std::min(size, body + length));
            body += length;
            if (length < 255 && ++index > 1)
                return packet;
        }
        at = body;
    }
    return packet;
}

uint32_t Le32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

// The decoder trusts the lengths of the comment header: a length past the packet's end makes it allocate
// what the length says (a negative size among them) and crash on the way out. Such a stream is refused here.
bool CommentLengthsFit(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> p = CommentPacket(data, size);
    if (p.size() < 7 || p[0] != 3 || std::memcmp(p.data() + 1, "vorbis", 6) != 0)
        return true; // not a comment header: the decoder refuses the stream itself
    size_t at = 7;
    auto take = [&](size_t& value) {
        if (p.size() - at < 4)
            return false;
        value = Le32(p, at);
        at += 4;
        return true;
    };
    size_t length, count;
    if (!take(length) || length > p.size() - at)
        return false;
    at += length;
    if (!take(count))
        return false;
    for (size_t i = 0; i < count; ++i) {
        if (!take(length) || length > p.size() - at)
            return false;
        at += length;
    }
    return true;
}
} // namespace

bool DecodeVorbis(const uint8_t* data, size_t size, std::vector<int16_t>& samples, int& channels,
                  int& sampleRate, size_t maxSamples) {
    if (size > static_cast<size_t>(INT_MAX) || !CommentLengthsFit(data, size))
        return false;
    std::unordered_set<void*> held;
    std::jmp_buf abort;
    std::vector<int16_t> decoded;
    std::vector<short> packet;
    bool ok = false;
    int ch = 0, rate = 0;
    g_Held = &held;
    g_Abort = &abort;
    // The decoder is C code without destructors, so leaving it by a long jump skips nothing but its frames
    // (the vectors above are only resized between its calls).
    if (setjmp(abort) == 0) {
        int error = 0;
        stb_vorbis* v = stb_vorbis_open_memory(data, static_cast<int>(size), &error, nullptr);
        if (v) {
            ch = v->channels;
            rate = static_cast<int>(v->sample_rate);
            ok = ch > 0 && rate > 0;
            // One packet gives at most half the long block per channel.
            packet.resize(static_cast<size_t>(v->blocksize_1) * static_cast<size_t>(std::max(ch, 1)));
            while (ok) {
                const int frames = stb_vorbis_get_frame_short_interleaved(v, ch, packet.data(),
                                                                          static_cast<int>(packet.size()));
                if (frames <= 0)
                    break;
                const size_t count = static_cast<size_t>(frames) * static_cast<size_t>(ch);
                if (count > maxSamples - decoded.size())
                    ok = false; // longer than any clip is allowed to be
                else
                    decoded.insert(decoded.end(), packet.begin(), packet.begin() + static_cast<long>(count));
            }
            stb_vorbis_close(v);
        }
    } else {
        ok = false; // set again: a value changed after setjmp is not to be trusted after the long jump
    }
    g_Abort = nullptr;
    g_Held = nullptr;
    for (void* p : held)
        ::free(p);
    if (!ok)
        return false;
    decoded.shrink_to_fit();
    samples = std::move(decoded);
    channels = ch;
    sampleRate = rate;
    return true;
}

} // namespace engine
