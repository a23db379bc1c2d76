/*
 * Drives the mixer by hand, with no scene or device: a started voice gives an id, mixing or
 * advancing moves it on, and the id is then used to ask for its state. Most clips hold one
 * constant value at 100 Hz, so the expected output does not depend on where in the clip a voice is
 * reading.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioMixer.h"

using namespace engine;

namespace {

std::shared_ptr<AudioClip> Constant(int16_t value, size_t frames, int channels = 1, int rate = 100) {
    std::vector<int16_t> s(frames * static_cast<size_t>(channels), value);
    // The second channel is negated so that a swapped or wrongly chosen channel shows up in the
    // output.
    if (channels == 2)
        for (size_t i = 1; i < s.size(); i += 2)
            s[i] = static_cast<int16_t>(-value);
    return AudioClip::FromSamples(std::move(s), channels, rate);
}

std::vector<float> Mix(AudioMixer& mixer, int frames, int channels, int rate = 100) {
    // The buffer starts at 99, far outside the sample range, so a frame the mixer fails to
    // overwrite fails the test.
    std::vector<float> out(static_cast<size_t>(frames * channels), 99.f);
    mixer.Mix(out.data(), frames, channels, rate);
    return out;
}

} // namespace

TEST(AudioMixerTest, MixScalesByVolumeAndMapsChannels) {
    struct Case {
        const char* what;
        int clipChannels;
        int outChannels;
        float volume;
        std::vector<float> firstFrame;
    };
    const Case cases[] = {
        {"mono into stereo", 1, 2, 0.5f, {0.25f, 0.25f}},
        {"stereo into stereo", 2, 2, 1.f, {0.5f, -0.5f}},
        {"stereo into mono takes the first channel", 2, 1, 1.f, {0.5f}},
        {"silent at volume 0", 1, 2, 0.f, {0.f, 0.f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AudioMixer mixer;
        // The sample 16384 is 0.5 of full scale, so volume 0.5 gives 0.25. The clip's 10 frames
        // outlast the 4 that are mixed.
        mixer.Start(Constant(16384, 10, c.clipChannels), {false, 1.f, c.volume});
        std::vector<float> out = Mix(mixer, 4, c.outChannels);
        for (int f = 0; f < 4; ++f)
            for (int ch = 0; ch < c.outChannels; ++ch)
                EXPECT_FLOAT_EQ(out[static_cast<size_t>(f * c.outChannels + ch)],
                                c.firstFrame[static_cast<size_t>(ch)]);
    }
}

TEST(AudioMixerTest, OneShotEndsWithSilenceAndLoopWraps) {
    AudioMixer mixer;
    auto once = mixer.Start(Constant(16384, 6), {false, 1.f, 1.f});
    std::vector<float> out = Mix(mixer, 10, 1);
    // Output frame 5 is not checked, which leaves open how the clip's last frame runs out into
    // silence.
    for (int i = 0; i < 5; ++i)
        EXPECT_FLOAT_EQ(out[static_cast<size_t>(i)], 0.5f) << i;
    for (int i = 6; i < 10; ++i)
        EXPECT_EQ(out[static_cast<size_t>(i)], 0.f) << i;
    EXPECT_FALSE(mixer.IsPlaying(once));

    // The one-shot has ended by now, so the loop is heard alone and any dip at its seam would show
    // as a value below 0.5.
    auto loop = mixer.Start(Constant(16384, 6), {true, 1.f, 1.f});
    out = Mix(mixer, 20, 1);
    for (float v : out)
        EXPECT_FLOAT_EQ(v, 0.5f);
    EXPECT_TRUE(mixer.IsPlaying(loop));
    EXPECT_DOUBLE_EQ(mixer.Position(loop), 2 / 100.0); // 20 frames into a 6-frame loop
}

TEST(AudioMixerTest, PitchAndDeviceRateSetHowFastTheClipIsRead) {
    struct Case {
        float pitch;
        int clipRate;
        int outRate;
        double secondsAfter100Frames;
    };
    // The expected time is frames / output rate * pitch: 100 frames at 200 Hz and pitch 1 cover
    // 0.5 s. The clip is at least 10 s long, so no case reaches its end.
    const Case cases[] = {
        {1.f, 100, 100, 1.0}, {2.f, 100, 100, 2.0}, {0.5f, 100, 100, 0.5}, {1.f, 100, 200, 0.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pitch);
        AudioMixer mixer;
        auto id = mixer.Start(Constant(100, 1000, 1, c.clipRate), {false, c.pitch, 1.f});
        Mix(mixer, 100, 1, c.outRate);
        EXPECT_DOUBLE_EQ(mixer.Position(id), c.secondsAfter100Frames);
    }
}

TEST(AudioMixerTest, VoicesSumUnderFullScaleAndPausedOnesAreSkipped) {
    AudioMixer mixer;
    // Each voice is about 0.73 of full scale, so the plain sum is about 1.46 and has to be
    // limited.
    mixer.Start(Constant(24000, 50), {});
    mixer.Start(Constant(24000, 50), {});
    const float loud = Mix(mixer, 1, 1)[0];
    EXPECT_LT(loud, 1.f) << "two loud voices are squeezed, never cut flat at full scale";
    EXPECT_GT(loud, 0.99f);
    // With the opposite sign, this voice would lower the sum visibly if it were mixed in despite
    // the pause.
    auto paused = mixer.Start(Constant(-24000, 50), {});
    mixer.SetPaused(paused, true);
    EXPECT_FLOAT_EQ(Mix(mixer, 1, 1)[0], loud);
    EXPECT_DOUBLE_EQ(mixer.Position(paused), 0.0);
    EXPECT_EQ(mixer.VoiceCount(), 3u);
    mixer.Stop(paused);
    EXPECT_EQ(mixer.VoiceCount(), 2u);
    EXPECT_FALSE(mixer.IsPaused(paused));
}

// Quiet sums pass untouched; loud ones keep their order and sign and stay inside full scale.
TEST(AudioMixerTest, SoftLimitLeavesQuietSumsAndBendsLoudOnes) {
    // Compared exactly: values up to and including 0.8 must come through unchanged.
    for (float x : {0.f, 0.3f, -0.5f, 0.8f, -0.8f})
        EXPECT_EQ(AudioMixer::SoftLimit(x), x);
    // Starting at 0.8, the top of the untouched range, also checks that the curve does not step
    // down where the bend begins.
    float last = 0.8f;
    for (float x : {0.81f, 0.9f, 1.f, 1.5f, 3.f, 100.f}) {
        const float y = AudioMixer::SoftLimit(x);
        EXPECT_GE(y, last) << x;
        EXPECT_LT(y, 1.f) << x;
        EXPECT_EQ(AudioMixer::SoftLimit(-x), -y) << x;
        last = y;
    }
    EXPECT_LT(AudioMixer::SoftLimit(1.f), 0.97f)
        << "full scale itself is bent down, so a sum of 1 is no clip";
    // A NaN becomes silence instead of spreading into the output.
    EXPECT_EQ(AudioMixer::SoftLimit(std::nanf("")), 0.f);
}

TEST(AudioMixerTest, ClipsThatCannotPlayEndAtOnce) {
    AudioMixer mixer;
    // Id 0 stands for no voice.
    EXPECT_EQ(mixer.Start(nullptr, {}), 0u);
    // An empty clip does get a voice, and it ends on the first advance even though it is set to
    // loop.
    auto empty = mixer.Start(AudioClip::FromSamples({}, 1, 100), {true, 1.f, 1.f});
    EXPECT_TRUE(mixer.IsPlaying(empty));
    mixer.Advance(0.01);
    EXPECT_FALSE(mixer.IsPlaying(empty));
    EXPECT_FALSE(mixer.IsPlaying(12345));
}
