#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Scene.h"

namespace engine {

// Playback settings of one voice, as the audio source holds them.
struct VoiceSettings {
    bool loop = false;
    float pitch = 1;  // playback speed, 0 or more
    float volume = 1; // 0 to 1
};

// Mixes every playing voice of a scene into one output device. Without a device (headless, none could be
// opened, or the device went away) it plays silently: positions advance on the frame clock, so a sound still
// ends when it would have ended. A lost device is reopened every couple of seconds.
// Where a mixer's sound goes: to the device (when devices are enabled), or nowhere, for runs meant to go
// without sound (the headless runner's).
enum class AudioOutput { Device, Silent };

class AudioMixer : public SceneSystem {
  public:
    using VoiceId = uint32_t; // 0 means none

    // Whether mixers open the sound device; off by default (headless runs, tests). The app turns it on.
    static void SetDeviceEnabled(bool enabled);
    static bool DeviceEnabled();

    explicit AudioMixer(AudioOutput output = AudioOutput::Device);
    ~AudioMixer() override;
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    // True while a device is open and consuming the mix.
    bool HasDevice() const { return m_Device != 0; }

    // Starts a voice at the beginning of `clip`; returns 0 without a clip.
    VoiceId Start(std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings);
    void Stop(VoiceId id);
    void SetPaused(VoiceId id, bool paused);
    void Update(VoiceId id, const VoiceSettings& settings);
    // Playing: started, not paused, not yet past its end (a looping voice never ends).
    bool IsPlaying(VoiceId id) const;
    bool IsPaused(VoiceId id) const;
    // Seconds into the clip (at the clip's own rate); 0 for an unknown voice.
    double Position(VoiceId id) const;
    size_t VoiceCount() const;

    // Adds `frames` frames of every running voice, scaled by its volume and resampled by its pitch, into
    // `out` (interleaved, `channels` per frame, cleared first), and moves the voices on. The device calls it.
    // The sum goes through SoftLimit, so it stays inside full scale.
    void Mix(float* out, int frames, int channels, int rate);
    // A mixed sample as it reaches the device: unchanged up to 0.8, then bent smoothly below 1.
    static float SoftLimit(float x);
    // Moves every running voice on by `seconds` without producing sound.
    void Advance(double seconds);

    void OnInput(Scene& scene) override;
    void OnAppPaused(Scene& scene, bool paused) override;

  private:
    struct Voice {
        VoiceId id = 0;
        std::shared_ptr<const AudioClip> clip;
        VoiceSettings settings;
        double position = 0; // in clip frames
        bool paused = false;
        bool finished = false;
    };
    Voice* FindLocked(VoiceId id);
    const Voice* FindLocked(VoiceId id) const;
    bool OpenDevice();
    void CloseDevice();
    static void DeviceCallback(void* self, uint8_t* stream, int length);

    mutable std::mutex m_Mutex; // the device thread mixes while the game thread changes voices
    std::vector<Voice> m_Voices;
    VoiceId m_NextId = 1;
    bool m_OutputSilent = false; // made silent: never opens a device
    uint32_t m_Device = 0;
    int m_DeviceRate = 0;
    int m_DeviceChannels = 0;
    bool m_SubsystemStarted = false;
    bool m_SubsystemFailed = false;
    bool m_Silent = false; // a device was wanted and is missing (reported once until one opens)
    bool m_AppPaused = false;
    double m_NextReopen = 0; // real time of the next attempt to open a device
};

} // namespace engine
