/*
 * Tests a source inside a headless scene, where no device is open and playback time moves only as
 * frames are run. That makes durations countable: the tests start, pause, stop or switch off the
 * source, run a number of frames and compare the frames left with the clip's 32. The fixture
 * builds a new scene for each test, with one object whose source already has the half-second clip.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/HeadlessRunner.h"

using namespace engine;

namespace {

// Frames of 1/64 s and a clip of 512 frames at 1024 Hz (half a second) keep the arithmetic exact.
constexpr float kFrame = 1.f / 64.f;

std::shared_ptr<AudioClip> HalfSecondClip() {
    return AudioClip::FromSamples(std::vector<int16_t>(512, 1000), 1, 1024);
}

struct AudioSourceTest : ::testing::Test {
    AssembledScene scene;
    SceneObject* object = nullptr;
    AudioSource* source = nullptr;
    void SetUp() override {
        object = scene.CreateObject("Audio Source");
        source = object->Add<AudioSource>();
        source->SetClip(HalfSecondClip());
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            scene.Frame(kFrame);
    }
    // Frames run until the source stops playing (capped).
    int FramesUntilSilent(int cap = 1000) {
        // The count includes the frame in which playback ends. It is 0 for a source that is
        // stopped or paused at the start, and equals the cap if the sound never ends, so a stuck
        // source fails the comparison instead of hanging the test.
        int n = 0;
        while (source->IsPlaying() && n < cap) {
            scene.Frame(kFrame);
            ++n;
        }
        return n;
    }
};

// Records in its after-frame hook whether its source plays, as a pool's recycling step would see it.
class PlayingProbe : public Component {
    HOP_COMPONENT(PlayingProbe, Component)
  public:
    // A one-time request: the next frame hook plays the source and clears it, so the start falls
    // inside a frame rather than between two.
    bool playInFrame = false;
    bool sawPlaying = false;
    void OnFrame() override {
        if (playInFrame)
            Get<AudioSource>()->Play();
        playInFrame = false;
    }
    void OnAfterFrame() override { sawPlaying = Get<AudioSource>()->IsPlaying(); }
};
HOP_REGISTER(PlayingProbe)

} // namespace

TEST_F(AudioSourceTest, PlaysUntilTheClipWouldHaveEnded) {
    struct Case {
        float pitch;
        int frames; // frames of 1/64 s until the half-second clip has ended
    };
    // Frames are 32 / pitch: at pitch 0.5 the half second lasts a whole second, which is 64
    // frames.
    const Case cases[] = {{1.f, 32}, {2.f, 16}, {0.5f, 64}, {4.f, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pitch);
        source->SetPitch(c.pitch);
        EXPECT_FALSE(source->IsPlaying());
        source->Play();
        EXPECT_TRUE(source->IsPlaying());
        EXPECT_EQ(FramesUntilSilent(), c.frames);
        EXPECT_FALSE(source->IsPaused());
    }
}

TEST_F(AudioSourceTest, IsPlayingInTheAfterFrameOfTheFrameItStarted) {
    auto* probe = object->Add<PlayingProbe>();
    Frames(1);
    EXPECT_FALSE(probe->sawPlaying);
    probe->playInFrame = true;
    Frames(1);
    EXPECT_TRUE(probe->sawPlaying);
    // This is the 32nd hook since the start, and the clip has played only 31/64 s by then because
    // the starting frame's own time is not yet counted in its hook. The 33rd hook is the first to
    // see the end.
    Frames(31);
    EXPECT_TRUE(probe->sawPlaying);
    Frames(1);
    EXPECT_FALSE(probe->sawPlaying);
}

TEST_F(AudioSourceTest, LoopingPlaysOnAndEndsAfterLoopIsTurnedOff) {
    source->SetLoop(true);
    source->Play();
    Frames(100); // 1.5625 s: three full passes and a bit
    EXPECT_TRUE(source->IsPlaying());
    // 1.5625 s less three passes of 0.5 s leaves 0.0625 s, or 4 frames into the fourth pass.
    EXPECT_DOUBLE_EQ(source->PlaybackTime(), 0.0625);
    // The change reaches the voice already playing, without a restart: 32 - 4 = 28 frames remain.
    source->SetLoop(false);
    EXPECT_EQ(FramesUntilSilent(), 28); // the rest of the current pass
}

TEST_F(AudioSourceTest, PauseHoldsThePositionAndPlayResumes) {
    source->Play();
    Frames(10);
    source->Pause();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_TRUE(source->IsPaused());
    // 50 frames are more than the 22 left, so a clip that ran on while paused would have ended
    // here.
    Frames(50);
    EXPECT_DOUBLE_EQ(source->PlaybackTime(), 10 * kFrame);
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_FALSE(source->IsPaused());
    EXPECT_EQ(FramesUntilSilent(), 22);
}

TEST_F(AudioSourceTest, StopEndsAtOnceAndPlayRestartsFromTheBeginning) {
    struct Case {
        const char* what;
        bool pauseFirst;
    };
    for (const Case& c : {Case{"while playing", false}, Case{"while paused", true}}) {
        SCOPED_TRACE(c.what);
        source->Play();
        Frames(20);
        if (c.pauseFirst)
            source->Pause();
        source->Stop();
        EXPECT_FALSE(source->IsPlaying());
        EXPECT_FALSE(source->IsPaused());
        EXPECT_EQ(source->PlaybackTime(), 0.0);
        source->Play();
        // Resuming after 20 frames would leave 12; a full 32 shows that playback began again at
        // the start, even when the source was paused before the stop.
        EXPECT_EQ(FramesUntilSilent(), 32);
    }
    // Playing again while playing also starts over.
    source->Play();
    Frames(20);
    source->Play();
    EXPECT_EQ(FramesUntilSilent(), 32);
}

TEST_F(AudioSourceTest, SwitchingOffTheObjectOrSourceStopsIt) {
    SceneObject* parent = scene.CreateObject("parent");
    // The object becomes a child so that switching off the parent reaches the source through the
    // hierarchy.
    object->GetTransform().SetParent(&parent->GetTransform());
    struct Case {
        const char* what;
        std::function<void(bool on)> set;
    };
    const Case cases[] = {
        {"object deactivated", [&](bool on) { object->SetActive(on); }},
        {"parent deactivated", [&](bool on) { parent->SetActive(on); }},
        {"source disabled", [&](bool on) { source->SetEnabled(on); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Looping rules out the clip ending by itself, so only the switch can explain the silence.
        source->SetLoop(true);
        source->Play();
        Frames(3);
        c.set(false);
        // Checked without running a frame: the sound has to stop at the moment of the switch.
        EXPECT_FALSE(source->IsPlaying());
        {
            // The capture covers just this refused call, so the count of one belongs to it.
            LogCapture log;
            source->Play();
            EXPECT_FALSE(source->IsPlaying());
            EXPECT_EQ(log.Count(LogLevel::Warning), 1) << log.All();
        }
        c.set(true);
        // A frame runs after switching back on, to catch a resume that would come only with the
        // next update.
        Frames(1);
        EXPECT_FALSE(source->IsPlaying()); // coming back does not resume
        source->Play();
        EXPECT_TRUE(source->IsPlaying());
        source->Stop();
    }
}

TEST_F(AudioSourceTest, PlayOnAnInactiveObjectDoesNothing) {
    SceneObject* idle = scene.CreateObject("idle");
    idle->SetActive(false);
    auto* s = idle->Add<AudioSource>();
    s->SetClip(HalfSecondClip());
    LogCapture log;
    s->Play();
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_TRUE(log.Contains("\"idle\" cannot play"));
    // A refused play is dropped, not kept until the object becomes active.
    idle->SetActive(true);
    EXPECT_FALSE(s->IsPlaying());
}

TEST_F(AudioSourceTest, PlayWithoutAClipWarnsAndChangingTheClipStops) {
    source->Play();
    // Setting a clip stops playback even when the new one has the same contents.
    source->SetClip(HalfSecondClip());
    EXPECT_FALSE(source->IsPlaying());
    source->SetClip(nullptr);
    LogCapture log;
    source->Play();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_TRUE(log.Contains("has no clip"));
}

TEST_F(AudioSourceTest, DestroyingTheObjectReleasesItsVoice) {
    source->Play();
    AudioMixer* mixer = scene.GetSystem<AudioMixer>();
    ASSERT_TRUE(mixer);
    EXPECT_FALSE(mixer->HasDevice());
    EXPECT_EQ(mixer->VoiceCount(), 1u);
    scene.Destroy(object);
    // The voice is counted after a frame has run, not directly after the destroy call.
    Frames(1);
    EXPECT_EQ(mixer->VoiceCount(), 0u);
}

TEST_F(AudioSourceTest, PlaybackWaitsWhileTheAppIsPaused) {
    source->Play();
    Frames(8);
    scene.SendAppPaused(true);
    // 40 frames exceed the 24 left, so the position would not hold if time still counted. Unlike a
    // paused source, this one goes on reporting that it plays.
    Frames(40);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_DOUBLE_EQ(source->PlaybackTime(), 8 * kFrame);
    scene.SendAppPaused(false);
    EXPECT_EQ(FramesUntilSilent(), 24);
}

TEST_F(AudioSourceTest, SettingsAreClampedAndStoredFieldsAreListed) {
    source->SetVolume(1.5f);
    EXPECT_EQ(source->Volume(), 1.f);
    source->SetVolume(-1.f);
    EXPECT_EQ(source->Volume(), 0.f);
    // A negative pitch becomes 0, so a clip is not read backwards.
    source->SetPitch(-2.f);
    EXPECT_EQ(source->Pitch(), 0.f);

    struct Names : FieldVisitor {
        std::vector<std::string> names;
        void Visit(const char* name, void*, const FieldType&) override { names.push_back(name); }
    } visitor;
    // Only the presence of the four names is checked, so further fields or another order do not
    // break the test.
    source->Reflect(visitor);
    for (const char* n : {"clip", "loop", "pitch", "volume"})
        EXPECT_NE(std::find(visitor.names.begin(), visitor.names.end(), n), visitor.names.end()) << n;
}

TEST(AudioListenerTest, IsARegisteredComponent) {
    AssembledScene scene;
    auto* listener = scene.CreateObject("listener")->Add<AudioListener>();
    EXPECT_TRUE(listener->IsActiveAndEnabled());
    EXPECT_STREQ(listener->Type().name, "AudioListener");
}
