#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/assets/ResourceStore.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/VorbisDecode.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {

// WAV numbers are little-endian, so the low byte goes first: 0xFFFE is written as FE FF. Bits
// above the lowest 16 are dropped.
void PutU16(std::vector<uint8_t>& b, uint32_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
void PutU32(std::vector<uint8_t>& b, uint32_t v) {
    PutU16(b, v & 0xFFFF);
    PutU16(b, v >> 16);
}
void PutTag(std::vector<uint8_t>& b, const char* tag) {
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<uint8_t>(tag[i]));
}
// Writes a tag, the body size and the body. RIFF chunks start at even offsets, so an odd body is
// followed by a zero byte that the size does not count: three bytes are stored with size 3 but
// take up four.
void PutChunk(std::vector<uint8_t>& b, const char* tag, const std::vector<uint8_t>& body) {
    PutTag(b, tag);
    PutU32(b, static_cast<uint32_t>(body.size()));
    b.insert(b.end(), body.begin(), body.end());
    if (body.size() & 1)
        b.push_back(0);
}

// The cases below fill this by position, as in {1, 2, 8000, 16} for 16-bit stereo, so the order of
// the fields must not change. Members left out keep their defaults, which describe 16-bit mono PCM
// at 8000 Hz.
struct WavShape {
    uint16_t format = 1;
    uint16_t channels = 1;
    uint32_t rate = 8000;
    uint16_t bits = 16;
    bool extensible = false;
    bool leadingChunk = false; // an odd-sized chunk before the format chunk
};

std::vector<uint8_t> FormatChunk(const WavShape& s) {
    std::vector<uint8_t> f;
    PutU16(f, s.extensible ? 0xFFFE : s.format);
    PutU16(f, s.channels);
    PutU32(f, s.rate);
    // Bytes per second, then bytes per frame. The default shape gives 8000 * 1 * 16 / 8 = 16000
    // and 1 * 16 / 8 = 2.
    PutU32(f, s.rate * s.channels * s.bits / 8);
    PutU16(f, static_cast<uint16_t>(s.channels * s.bits / 8));
    PutU16(f, s.bits);
    if (s.extensible) {
        // The extension holds 22 bytes: 2 for the valid bits, 4 for the speaker mask and 16 for
        // the subformat identifier.
        PutU16(f, 22);
        PutU16(f, s.bits);
        PutU32(f, 0);
        // With 0xFFFE in the usual place, the real format code moves to the first two bytes of the
        // subformat. The other 14 are left zero, so the decoder has to accept an identifier with
        // that tail.
        PutU16(f, s.format);
        for (int i = 0; i < 14; ++i)
            f.push_back(0);
    }
    return f;
}

std::vector<uint8_t> MakeWav(const WavShape& s, const std::vector<uint8_t>& pcm) {
    std::vector<uint8_t> body;
    PutTag(body, "WAVE");
    if (s.leadingChunk)
        PutChunk(body, "LIST", {1, 2, 3});
    PutChunk(body, "fmt ", FormatChunk(s));
    PutChunk(body, "data", pcm);
    std::vector<uint8_t> file;
    PutTag(file, "RIFF");
    // The RIFF size leaves out its own eight-byte header but includes the WAVE tag, which is why
    // the tag was put into the body.
    PutU32(file, static_cast<uint32_t>(body.size()));
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

std::vector<uint8_t> Bytes(std::initializer_list<int> v) {
    std::vector<uint8_t> b;
    for (int x : v)
        b.push_back(static_cast<uint8_t>(x));
    return b;
}

std::vector<uint8_t> FloatBytes(std::initializer_list<float> v) {
    std::vector<uint8_t> b;
    for (float f : v) {
        uint32_t u;
        // Copies the bit pattern of the float; a cast would convert its value to an integer
        // instead.
        std::memcpy(&u, &f, 4);
        PutU32(b, u);
    }
    return b;
}

std::vector<uint8_t> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<uint8_t> JumpOgg() {
    return ReadFile(std::string(HOPPING_SOURCE_DIR) + "/tests/engine/audio/fixtures/jump.ogg");
}

// One Ogg page: the stream's page header with `flags`, the segment lengths `segments` and the body.
void PutOggPage(std::vector<uint8_t>& out, uint8_t flags, uint64_t granule, uint32_t sequence,
                const std::vector<uint8_t>& segments, const std::vector<uint8_t>& body) {
    PutTag(out, "OggS");
    out.push_back(0);
    out.push_back(flags);
    PutU32(out, static_cast<uint32_t>(granule));
    PutU32(out, static_cast<uint32_t>(granule >> 32));
    PutU32(out, 1234); // serial number
    PutU32(out, sequence);
    PutU32(out, 0); // checksum, not checked when a whole stream is decoded
    out.push_back(static_cast<uint8_t>(segments.size()));
    out.insert(out.end(), segments.begin(), segments.end());
    out.insert(out.end(), body.begin(), body.end());
}

// The fixture's first page (the identification header), then a comment header whose vendor length and
// comment count are given; its page lists no segments, so the decoder reads it with the first page's
// segment length (30 bytes), while a reader that follows the pages sees no packet at all.
std::vector<uint8_t> OggWithUnlistedComment(uint32_t vendorLength, uint32_t commentCount) {
    std::vector<uint8_t> ogg = JumpOgg();
    ogg.resize(58);
    std::vector<uint8_t> comment = Bytes({3, 'v', 'o', 'r', 'b', 'i', 's'});
    PutU32(comment, vendorLength);
    PutU32(comment, commentCount);
    comment.resize(30, 0);
    PutOggPage(ogg, 0, 0, 1, {}, comment);
    return ogg;
}

// A comment header spread over five pages, the later four without the continued-packet flag: the decoder
// reads one end-of-packet in place of a byte at each, so it falls four bytes behind and takes the last four
// bytes of the vendor text (0x20000000) for the comment count.
std::vector<uint8_t> OggWithUncontinuedCommentPages() {
    std::vector<uint8_t> ogg = JumpOgg();
    ogg.resize(58);
    std::vector<uint8_t> packet = Bytes({3, 'v', 'o', 'r', 'b', 'i', 's'});
    const uint32_t vendorLength = 244 + 255 * 3 + 8;
    PutU32(packet, vendorLength);
    packet.resize(packet.size() + vendorLength - 1, 0);
    packet.push_back(0x20);
    PutU32(packet, 0); // no comments
    packet.push_back(1);
    for (size_t at = 0, page = 1; at < packet.size(); at += 255, ++page) {
        const size_t length = std::min<size_t>(255, packet.size() - at);
        PutOggPage(ogg, 0, 0, static_cast<uint32_t>(page), {static_cast<uint8_t>(length)},
                   std::vector<uint8_t>(packet.begin() + static_cast<long>(at),
                                        packet.begin() + static_cast<long>(at + length)));
    }
    return ogg;
}

// A long stream made from a short one: its header pages, then its sound pages `repeats` times over, with
// positions that keep counting and the end-of-stream mark on the last page only.
std::vector<uint8_t> RepeatedOgg(const std::vector<uint8_t>& ogg, int repeats) {
    struct Page {
        size_t at, size;
        uint64_t granule;
    };
    std::vector<Page> pages;
    for (size_t at = 0; at + 27 <= ogg.size();) {
        const size_t segments = ogg[at + 26];
        size_t size = 27 + segments;
        for (size_t s = 0; s < segments; ++s)
            size += ogg[at + 27 + s];
        uint64_t granule = 0;
        for (int b = 7; b >= 0; --b)
            granule = granule << 8 | ogg[at + 6 + static_cast<size_t>(b)];
        pages.push_back({at, size, granule});
        at += size;
    }
    std::vector<uint8_t> out;
    const uint64_t length = pages.back().granule;
    uint32_t sequence = 0;
    for (int r = 0; r < repeats; ++r) {
        for (const Page& p : pages) {
            if (p.granule == 0 && r > 0)
                continue; // the header pages come once
            const size_t start = out.size();
            out.insert(out.end(), ogg.begin() + static_cast<long>(p.at),
                       ogg.begin() + static_cast<long>(p.at + p.size));
            const uint64_t granule = p.granule == 0 ? 0 : p.granule + length * static_cast<uint64_t>(r);
            for (int b = 0; b < 8; ++b)
                out[start + 6 + static_cast<size_t>(b)] = static_cast<uint8_t>(granule >> (8 * b));
            for (int b = 0; b < 4; ++b)
                out[start + 18 + static_cast<size_t>(b)] = static_cast<uint8_t>(sequence >> (8 * b));
            ++sequence;
            if (p.granule != 0 && r + 1 < repeats)
                out[start + 5] &= static_cast<uint8_t>(~4u); // not the end of the stream yet
        }
    }
    return out;
}
} // namespace

TEST(AudioClipTest, DecodesWavEncodings) {
    struct Case {
        const char* what;
        WavShape shape;
        std::vector<uint8_t> pcm;
        int channels;
        std::vector<int16_t> samples;
    };
    // The expected samples follow from scaling to 16 bits. Unsigned 8-bit input is centred on 128,
    // so 255 gives (255 - 128) * 256 = 32512 and 0 gives -32768. The 24-bit value 0x400011 loses
    // its low byte and becomes 0x4000 = 16384. Floats scale by 32767: 0.5 gives 16383.5, rounded
    // to 16384, -1 gives -32767, and 2 is clamped to 32767. In the last case six bytes hold one
    // four-byte stereo frame and half of another, which is dropped.
    const Case cases[] = {
        {"16-bit mono", {}, Bytes({0x00, 0x40, 0x00, 0xC0, 0xFF, 0x7F}), 1, {16384, -16384, 32767}},
        {"8-bit unsigned", {1, 1, 8000, 8}, Bytes({128, 255, 0}), 1, {0, 32512, -32768}},
        {"24-bit keeps the high bytes",
         {1, 1, 8000, 24},
         Bytes({0x11, 0x00, 0x40, 0x22, 0x00, 0xC0}),
         1,
         {16384, -16384}},
        {"32-bit integer", {1, 1, 8000, 32}, Bytes({0, 0, 0x00, 0x40}), 1, {16384}},
        {"32-bit float, clamped", {3, 1, 8000, 32}, FloatBytes({0.5f, -1.f, 2.f}), 1, {16384, -32767, 32767}},
        {"stereo interleaved", {1, 2, 8000, 16}, Bytes({1, 0, 2, 0, 3, 0, 4, 0}), 2, {1, 2, 3, 4}},
        {"extensible header", {1, 1, 8000, 16, true}, Bytes({5, 0}), 1, {5}},
        {"chunk before the format, padded", {1, 1, 8000, 16, false, true}, Bytes({7, 0}), 1, {7}},
        {"partial last frame dropped", {1, 2, 8000, 16}, Bytes({1, 0, 2, 0, 3, 0}), 2, {1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        std::vector<uint8_t> file = MakeWav(c.shape, c.pcm);
        auto clip = AudioClip::FromMemory(file.data(), file.size(), "x.wav");
        ASSERT_TRUE(clip);
        EXPECT_TRUE(log.lines.empty()) << log.All();
        EXPECT_EQ(clip->Channels(), c.channels);
        EXPECT_EQ(clip->SampleRate(), 8000);
        EXPECT_EQ(clip->Samples(), c.samples);
        // A frame is one sample per channel, so the stereo case with four samples has two frames.
        EXPECT_EQ(clip->FrameCount(), c.samples.size() / static_cast<size_t>(c.channels));
        EXPECT_EQ(clip->assetPath, "x.wav");
    }
}

TEST(AudioClipTest, BadFilesGiveNullAndOneErrorLine) {
    std::vector<uint8_t> good = MakeWav({}, Bytes({1, 0, 2, 0, 3, 0, 4, 0}));
    // The complete file has 52 bytes: 12 of RIFF header, 24 of format chunk and 16 of data chunk.
    // Cutting three leaves a data chunk that announces eight bytes but holds five.
    std::vector<uint8_t> truncatedData(good.begin(), good.end() - 3);
    // Ends in the middle of the WAVE tag, before the first chunk.
    std::vector<uint8_t> truncatedHeader(good.begin(), good.begin() + 10);
    std::vector<uint8_t> noData(good.begin(), good.begin() + 36); // RIFF header and format chunk only
    std::vector<uint8_t> noFormat;
    PutTag(noFormat, "RIFF");
    PutU32(noFormat, 16);
    PutTag(noFormat, "WAVE");
    PutChunk(noFormat, "data", Bytes({0, 0}));
    std::string text = "just some text, not a sound";
    std::vector<uint8_t> notText(text.begin(), text.end());
    std::vector<uint8_t> adpcm = MakeWav({2, 1, 8000, 4}, Bytes({1, 2}));
    std::vector<uint8_t> noChannels = MakeWav({1, 0, 8000, 16}, Bytes({1, 2}));
    // Starts with the OggS signature, so it is taken for Ogg and fails later, in the stream
    // decoder, rather than as an unknown file type.
    std::vector<uint8_t> badOgg = Bytes({'O', 'g', 'g', 'S', 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 9, 9, 9});

    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* reason;
    };
    const Case cases[] = {
        {"empty", {}, "not a WAV or Ogg Vorbis file"},
        {"text", notText, "not a WAV or Ogg Vorbis file"},
        {"header cut short", truncatedHeader, "truncated WAV file"},
        {"data cut short", truncatedData, "truncated WAV file (data chunk)"},
        {"no data chunk", noData, "truncated WAV file (no data chunk)"},
        {"no format chunk", noFormat, "no format chunk"},
        {"compressed encoding", adpcm, "unsupported WAV encoding (format 2, 4 bits)"},
        {"zero channels", noChannels, "unsupported WAV channel count 0"},
        {"broken Ogg stream", badOgg, "cannot decode the Ogg Vorbis stream"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        // The empty case may pass a null pointer along with size 0, and that too must end in an
        // ordinary error line.
        EXPECT_FALSE(AudioClip::FromMemory(c.bytes.data(), c.bytes.size(), "Sound/bad"));
        ASSERT_EQ(log.lines.size(), 1u) << log.All();
        EXPECT_EQ(log.lines[0].level, LogLevel::Error);
        EXPECT_NE(log.lines[0].text.find("\"Sound/bad\""), std::string::npos) << log.lines[0].text;
        EXPECT_NE(log.lines[0].text.find(c.reason), std::string::npos) << log.lines[0].text;
    }
}

TEST(AudioClipTest, LoadsFromAFileAndReportsAMissingOne) {
    std::string path = ::testing::TempDir() + "audio_clip_test.wav";
    std::vector<uint8_t> file = MakeWav({1, 1, 22050, 16}, Bytes({0, 0x40, 0, 0x40}));
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is loaded.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    auto clip = AudioClip::LoadFile(path);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->FrameCount(), 2u);
    EXPECT_DOUBLE_EQ(clip->Length(), 2.0 / 22050);
    // Both samples are 0x4000 = 16384, and 16384 / 32768 is exactly 0.5. Dividing by 32767 would
    // miss by more than this comparison allows.
    EXPECT_FLOAT_EQ(clip->Sample(1, 0), 0.5f);
    // Removing the file also sets up the second half, where the same path must be reported as
    // missing.
    std::remove(path.c_str());

    LogCapture log;
    EXPECT_FALSE(AudioClip::LoadFile(path));
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_TRUE(log.Contains("cannot open the file"));
}

// Samples must divide evenly into frames, so three samples on two channels are refused, as are
// zero channels and a zero sample rate.
TEST(AudioClipTest, FromSamplesRefusesInvalidShapes) {
    EXPECT_TRUE(AudioClip::FromSamples({1, 2, 3, 4}, 2, 100));
    EXPECT_FALSE(AudioClip::FromSamples({1, 2, 3}, 2, 100));
    EXPECT_FALSE(AudioClip::FromSamples({1}, 0, 100));
    EXPECT_FALSE(AudioClip::FromSamples({1}, 1, 0));
}

TEST(AudioClipTest, DecodesOggVorbis) {
    const std::string dir = std::string(HOPPING_SOURCE_DIR);
    // Created before the loads so that a failed decode can print its reason in the assertion
    // below.
    LogCapture log;
    auto ogg = AudioClip::LoadFile(dir + "/tests/engine/audio/fixtures/jump.ogg");
    auto wav = AudioClip::LoadFile(dir + "/assets/Resources/B_Battle/Battle/SceneSound/sound_jump.wav");
    ASSERT_TRUE(ogg) << log.All();
    ASSERT_TRUE(wav);
    EXPECT_EQ(ogg->Channels(), 1);
    EXPECT_EQ(ogg->SampleRate(), 44100);
    // Asserted because the loop reads both clips up to the frame count of the WAV one.
    ASSERT_EQ(ogg->FrameCount(), wav->FrameCount());
    // The fixture was encoded from the jump sound: the lossy copy stays close to the original.
    double error = 0, signal = 0;
    for (size_t i = 0; i < wav->FrameCount(); ++i) {
        double d = ogg->Sample(i, 0) - wav->Sample(i, 0);
        error += d * d;
        signal += static_cast<double>(wav->Sample(i, 0)) * wav->Sample(i, 0);
    }
    // Compares summed squares, so the limit is relative to loudness: the energy of the difference
    // must stay below one percent of the energy of the WAV sound. A silent WAV file would fail,
    // since 0 is not less than 0.
    EXPECT_LT(error, 0.01 * signal);
}

// Damaged Ogg Vorbis streams give null and one error line, whatever the damage; none may bring the game down.
TEST(AudioClipTest, DamagedOggStreamsGiveNullAndOneErrorLine) {
    std::vector<uint8_t> cut = JumpOgg();
    cut.resize(141);
    const struct {
        const char* what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"cut inside the comment header", cut},
        {"a comment count whose list size wraps round to nothing", OggWithUnlistedComment(0, 0x20000000)},
        {"a comment count whose list size wraps round to one entry", OggWithUnlistedComment(0, 0x20000001)},
        {"a negative comment count", OggWithUnlistedComment(0, 0x80000000)},
        {"a vendor length at the largest integer", OggWithUnlistedComment(0x7FFFFFFE, 0)},
        {"a vendor length of minus one", OggWithUnlistedComment(0xFFFFFFFF, 0)},
        {"comment pages without the continued flag", OggWithUncontinuedCommentPages()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        EXPECT_FALSE(AudioClip::FromMemory(c.bytes.data(), c.bytes.size(), "Sound/bad"));
        ASSERT_EQ(log.lines.size(), 1u) << log.All();
        EXPECT_EQ(log.lines[0].level, LogLevel::Error);
        EXPECT_TRUE(log.Contains("\"Sound/bad\": cannot decode the Ogg Vorbis stream")) << log.All();
    }
}

// A damaged clip in the resource store is read and reported once: asked for again (a button clicked again),
// it gives null at once, without another decode or error line. The loader goes by the bytes, not the name.
TEST(AudioClipTest, TheStoreReportsADamagedClipOnceAndDoesNotDecodeItAgain) {
    const std::filesystem::path root = std::filesystem::path(::testing::TempDir()) / "damaged-clip-store";
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "Sound");
    const std::vector<uint8_t> damaged = OggWithUnlistedComment(0, 0x20000000);
    std::ofstream(root / "Sound/click.wav", std::ios::binary)
        .write(reinterpret_cast<const char*>(damaged.data()), static_cast<std::streamsize>(damaged.size()));
    ResourceStore store(root);
    LogCapture log;
    for (int request = 0; request < 3; ++request)
        EXPECT_FALSE(store.Load<AudioClip>("Sound/click")) << "request " << request;
    ASSERT_EQ(log.lines.size(), 1u) << log.All();
    EXPECT_TRUE(log.Contains("cannot decode the Ogg Vorbis stream")) << log.All();
    // A new root is a new set of files: the clip is read again there.
    store.SetRoot(root);
    EXPECT_FALSE(store.Load<AudioClip>("Sound/click"));
    EXPECT_EQ(log.lines.size(), 2u) << log.All();
    std::filesystem::remove_all(root);
}

// Music of ordinary length decodes whole (400 s of 44.1 kHz stereo is some 70 MB of samples), while the limit
// on a decoded stream's length still refuses one that would run past it.
TEST(AudioClipTest, LongOggMusicDecodesAndAStreamPastTheLimitIsRefused) {
    const std::vector<uint8_t> half =
        ReadFile(std::string(HOPPING_SOURCE_DIR) + "/tests/engine/audio/fixtures/stereo-tone.ogg");
    ASSERT_FALSE(half.empty());
    const std::vector<uint8_t> song = RepeatedOgg(half, 800); // 800 half-second repeats
    LogCapture log;
    auto clip = AudioClip::FromMemory(song.data(), song.size(), "Music/long");
    ASSERT_TRUE(clip) << log.All();
    EXPECT_EQ(clip->Channels(), 2);
    EXPECT_EQ(clip->SampleRate(), 44100);
    EXPECT_GE(clip->Length(), 400.0); // each repeat also plays the tail its last page would trim
    // The tone goes on to the end rather than stopping early in silence.
    float loudest = 0;
    for (size_t f = clip->FrameCount() - 4410; f < clip->FrameCount(); ++f)
        loudest = std::max(loudest, std::abs(clip->Sample(f, 0)));
    EXPECT_GT(loudest, 0.1f);

    const std::vector<uint8_t> short10 = RepeatedOgg(half, 20); // 10 s
    std::vector<int16_t> samples;
    int channels = 0, rate = 0;
    ASSERT_TRUE(DecodeVorbis(short10.data(), short10.size(), samples, channels, rate));
    const size_t whole = samples.size();
    const struct {
        size_t limit;
        bool decodes;
    } limits[] = {{whole + 4096, true}, {whole, true}, {whole - 1, false}, {whole / 2, false}};
    for (const auto& l : limits) {
        SCOPED_TRACE(l.limit);
        EXPECT_EQ(DecodeVorbis(short10.data(), short10.size(), samples, channels, rate, l.limit), l.decodes);
    }
}
