/*
 * Turns the bytes of a WAV or Ogg Vorbis file into a clip of interleaved 16-bit samples. LoadFile
 * reads the bytes and passes them to FromMemory, which picks the decoder from the leading bytes
 * and not from the file name. Either decoder's output goes through FromSamples, which checks the
 * shape before a clip exists. A load that fails logs one line and gives null, so callers must test
 * the result.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/audio/VorbisDecode.h"
#include "engine/core/FileAccess.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

// Built byte by byte, so it reads little-endian data at any alignment and on any host byte order.
uint16_t ReadU16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
uint32_t ReadU32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;

struct WavResult {
    std::vector<int16_t> samples;
    int channels = 0;
    int sampleRate = 0;
};

// Integer formats keep only their top 16 bits: 24-bit skips one low byte, 32-bit skips two. 8-bit
// WAV is unsigned around 128, so 128 gives 0, 0 gives -32768 and 255 gives 32512.
int16_t ToInt16(const uint8_t* p, int bits, bool isFloat) {
    if (isFloat) {
        float f;
        uint32_t u = ReadU32(p);
        std::memcpy(&f, &u, sizeof f);
        // NaN fails to equal itself; std::clamp would let it through and std::lround has no
        // defined result for it.
        if (!(f == f))
            f = 0;
        f = std::clamp(f, -1.f, 1.f);
        return static_cast<int16_t>(std::lround(f * 32767.f));
    }
    switch (bits) {
    case 8:
        return static_cast<int16_t>((static_cast<int>(p[0]) - 128) << 8);
    case 16:
        return static_cast<int16_t>(ReadU16(p));
    case 24:
        return static_cast<int16_t>(ReadU16(p + 1));
    default:
        return static_cast<int16_t>(ReadU16(p + 2)); // 32-bit: the high half
    }
}

// Parses a RIFF/WAVE file. Returns an empty string on success, else the reason it was refused.
std::string ParseWav(const uint8_t* data, size_t size, WavResult& out) {
    if (size < 12)
        return "truncated WAV file (no header)";
    const uint8_t* fmt = nullptr;
    uint32_t fmtSize = 0;
    const uint8_t* pcm = nullptr;
    size_t pcmSize = 0;
    size_t at = 12;
    // Each chunk has a 4-byte tag and a 4-byte size before its body, so a step needs at least 8
    // bytes left.
    while (at + 8 <= size) {
        uint32_t chunkSize = ReadU32(data + at + 4);
        const uint8_t* body = data + at + 8;
        size_t available = size - at - 8;
        if (std::memcmp(data + at, "fmt ", 4) == 0) {
            if (chunkSize > available)
                return "truncated WAV file (format chunk)";
            fmt = body;
            fmtSize = chunkSize;
        } else if (std::memcmp(data + at, "data", 4) == 0) {
            if (chunkSize > available)
                return "truncated WAV file (data chunk)";
            pcm = body;
            pcmSize = chunkSize;
            // The scan ends at the sample data, so a format chunk counts only if it comes before
            // it.
            break;
        }
        if (chunkSize > available)
            break;
        // Chunk bodies are padded to an even length that the size field leaves out: a size of 5
        // moves on by 8 + 5 + 1 = 14.
        at += 8 + static_cast<size_t>(chunkSize) + (chunkSize & 1u);
    }
    if (!fmt)
        return "truncated WAV file (no format chunk)";
    if (!pcm)
        return "truncated WAV file (no data chunk)";
    if (fmtSize < 16)
        return "bad WAV format chunk";

    uint16_t format = ReadU16(fmt);
    int channels = ReadU16(fmt + 2);
    uint32_t rate = ReadU32(fmt + 4);
    int bits = ReadU16(fmt + 14);
    // The extensible format keeps the real format code in the first two bytes of its subformat
    // field at offset 24, hence the minimum of 26.
    if (format == kFormatExtensible && fmtSize >= 26)
        format = ReadU16(fmt + 24);
    bool isFloat = format == kFormatFloat;
    bool supported = (format == kFormatPcm && (bits == 8 || bits == 16 || bits == 24 || bits == 32)) ||
                     (isFloat && bits == 32);
    if (!supported)
        return "unsupported WAV encoding (format " + std::to_string(format) + ", " + std::to_string(bits) +
               " bits)";
    if (channels < 1 || channels > 8)
        return "unsupported WAV channel count " + std::to_string(channels);
    if (rate < 1000 || rate > 384000)
        return "unsupported WAV sample rate " + std::to_string(rate);

    size_t bytesPerSample = static_cast<size_t>(bits / 8);
    size_t frameBytes = bytesPerSample * static_cast<size_t>(channels);
    // The checks above keep the divisor above zero. The division drops an incomplete last frame:
    // 10 bytes of 16-bit stereo give 10 / 4 = 2 frames, 4 samples.
    size_t frames = pcmSize / frameBytes;
    out.samples.resize(frames * static_cast<size_t>(channels));
    for (size_t i = 0; i < out.samples.size(); ++i)
        out.samples[i] = ToInt16(pcm + i * bytesPerSample, bits, isFloat);
    out.channels = channels;
    out.sampleRate = static_cast<int>(rate);
    return {};
}

} // namespace

// An empty sample list passes the check and gives a clip of zero frames.
std::shared_ptr<AudioClip> AudioClip::FromSamples(std::vector<int16_t> interleaved, int channels,
                                                  int sampleRate) {
    if (channels < 1 || channels > 8 || sampleRate <= 0 ||
        interleaved.size() % static_cast<size_t>(channels) != 0)
        return nullptr;
    auto clip = std::make_shared<AudioClip>();
    clip->m_Samples = std::move(interleaved);
    clip->m_Channels = channels;
    clip->m_SampleRate = sampleRate;
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromMemory(const void* data, size_t size, const std::string& name) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    std::string error;
    std::shared_ptr<AudioClip> clip;
    // A RIFF file too short to hold the WAVE tag still goes to ParseWav, so it is reported as
    // truncated and not as an unknown format.
    if (size >= 4 && std::memcmp(bytes, "RIFF", 4) == 0 &&
        (size < 12 || std::memcmp(bytes + 8, "WAVE", 4) == 0)) {
        WavResult wav;
        error = ParseWav(bytes, size, wav);
        if (error.empty())
            clip = FromSamples(std::move(wav.samples), wav.channels, wav.sampleRate);
    } else if (size >= 4 && std::memcmp(bytes, "OggS", 4) == 0) {
        std::vector<int16_t> samples;
        int channels = 0, rate = 0;
        if (DecodeVorbis(bytes, size, samples, channels, rate))
            clip = FromSamples(std::move(samples), channels, rate);
        // Covers both a failed decode and a decoded shape that FromSamples refuses.
        if (!clip)
            error = "cannot decode the Ogg Vorbis stream";
    } else {
        error = "not a WAV or Ogg Vorbis file";
    }
    if (!clip) {
        LogError("Audio clip \"" + name + "\": " + error);
        return nullptr;
    }
    clip->assetPath = name;
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::LoadFile(const std::string& path) {
    std::vector<uint8_t> bytes;
    std::string error;
    if (!ReadOutsideFile(path, bytes, &error)) {
        LogError("Audio clip \"" + path + "\": cannot open the file: it " + error);
        return nullptr;
    }
    return FromMemory(bytes.data(), bytes.size(), path);
}

} // namespace engine
