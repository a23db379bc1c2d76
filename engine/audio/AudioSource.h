#pragma once
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Component.h"

namespace engine {

// Plays one clip at a time through the scene's mixer, with loop, pitch and volume. Sound is not spatial:
// the object's position does not change what is heard. Only a source that is enabled on an active object
// plays; disabling it or deactivating its object stops it.
class AudioSource : public Component {
    HOP_COMPONENT(AudioSource, Component)
  public:
    ~AudioSource() override;

    // Changing the clip stops what was playing.
    void SetClip(std::shared_ptr<AudioClip> clip);
    const std::shared_ptr<AudioClip>& Clip() const { return m_Clip; }
    void SetLoop(bool loop);
    bool Loop() const { return m_Loop; }
    // Playback speed (1 normal, 0.5 half speed an octave down); negative values read as 0.
    void SetPitch(float pitch);
    float Pitch() const { return m_Pitch; }
    // Loudness from 0 to 1 (clamped).
    void SetVolume(float volume);
    float Volume() const { return m_Volume; }

    // Starts the clip from its beginning; a paused source resumes where it was paused instead. Does nothing
    // (with a warning) without a clip or when the source is not enabled on an active object.
    void Play();
    void Stop();
    void Pause();
    // True from Play until the clip has ended (never for a looping clip), false while paused or stopped.
    bool IsPlaying() const;
    bool IsPaused() const;
    // Seconds into the clip.
    double PlaybackTime() const;

    void OnDisabled() override;
    void OnDestroyed() override;
    void Reflect(FieldVisitor& v) override;

  private:
    AudioMixer* Mixer() const;
    VoiceSettings Settings() const;
    void PushSettings();

    std::shared_ptr<AudioClip> m_Clip;
    bool m_Loop = false;
    float m_Pitch = 1;
    float m_Volume = 1;
    AudioMixer::VoiceId m_Voice = 0;
};

} // namespace engine
