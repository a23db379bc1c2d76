/*
 * Runs the mixer against an SDL audio output instead of the frame clock alone, once with a driver
 * name that cannot open and once with SDL's dummy driver. Each test picks the driver first, then
 * builds a scene that asks for a device and starts a source in it. The driver choice lives in the
 * process environment, so the fixture has to put it back for later tests.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/HeadlessRunner.h"

using namespace engine;

namespace {

// Turns the device on for one test with SDL's audio driver chosen by name, and restores both afterwards.
class AudioDeviceTest : public ::testing::Test {
  protected:
    void UseDriver(const char* driver) {
        const char* old = std::getenv("SDL_AUDIODRIVER");
        // The old value is copied because setenv may invalidate the pointer from getenv. An empty
        // optional means the variable was not set, so teardown unsets it.
        if (old)
            m_OldDriver = old;
        setenv("SDL_AUDIODRIVER", driver, 1);
        AudioMixer::SetDeviceEnabled(true);
    }
    void TearDown() override {
        AudioMixer::SetDeviceEnabled(false);
        if (m_OldDriver)
            setenv("SDL_AUDIODRIVER", m_OldDriver->c_str(), 1);
        else
            unsetenv("SDL_AUDIODRIVER");
    }
    static std::shared_ptr<AudioClip> Clip(double seconds) {
        // 0.25 s gives 256 samples at 1024 Hz, a whole number, so no length is lost in the cast.
        return AudioClip::FromSamples(std::vector<int16_t>(static_cast<size_t>(seconds * 1024), 500), 1,
                                      1024);
    }

  private:
    std::optional<std::string> m_OldDriver;
};

} // namespace

TEST_F(AudioDeviceTest, WithoutAnyOutputPlaybackFallsBackToTheClock) {
    UseDriver("no-such-driver");
    LogCapture log;
    AssembledScene scene({.audio = AudioOutput::Device});
    AudioSource* source = scene.CreateObject("s")->Add<AudioSource>();
    source->SetClip(Clip(0.25));
    source->Play();
    EXPECT_EQ(log.Count(LogLevel::Warning), 1) << log.All();
    EXPECT_TRUE(log.Contains("sound plays silently"));
    EXPECT_FALSE(scene.GetSystem<AudioMixer>()->HasDevice());
    int frames = 0;
    while (source->IsPlaying() && frames < 100) {
        scene.Frame(1.f / 64.f);
        ++frames;
    }
    // 0.25 s in steps of 1/64 s is 16 frames, so the silent fallback keeps the clip's real length.
    EXPECT_EQ(frames, 16);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1); // no retries once the output itself is missing
}

TEST_F(AudioDeviceTest, APlayingDeviceMixesTheSources) {
    UseDriver("dummy");
    AssembledScene scene({.audio = AudioOutput::Device});
    AudioSource* source = scene.CreateObject("s")->Add<AudioSource>();
    // A long looping clip cannot end during the wait below.
    source->SetClip(Clip(30));
    source->SetLoop(true);
    source->Play();
    AudioMixer* mixer = scene.GetSystem<AudioMixer>();
    ASSERT_TRUE(mixer->HasDevice());
    for (int i = 0; i < 10; ++i)
        scene.Frame(1.f / 60.f);
    EXPECT_TRUE(source->IsPlaying());
    // The device thread moves the voice on, whatever the frame clock says (waits at most two seconds).
    for (int i = 0; i < 200 && source->PlaybackTime() == 0.0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_GT(source->PlaybackTime(), 0.0);
    scene.SendAppPaused(true);
    scene.SendAppPaused(false);
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(mixer->VoiceCount(), 0u);
}
