/*
 * Plays a clip by holding the id of one voice in the scene's mixer. Play obtains the id, setters
 * push changed settings to that voice, and Stop gives it up. The id stays set after a clip ends by
 * itself, so the state queries ask the mixer.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace engine {

HOP_REGISTER(AudioSource)

AudioSource::~AudioSource() {
    Stop();
}

AudioMixer* AudioSource::Mixer() const {
    // Null without an owner, so callers have to check it.
    return Owner() ? GetScene().GetSystem<AudioMixer>() : nullptr;
}

VoiceSettings AudioSource::Settings() const {
    return VoiceSettings{m_Loop, m_Pitch, m_Volume};
}

void AudioSource::PushSettings() {
    if (m_Voice == 0)
        return;
    if (AudioMixer* m = Mixer())
        m->Update(m_Voice, Settings());
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    // Setting the same clip again leaves its playback undisturbed.
    if (clip == m_Clip)
        return;
    Stop();
    m_Clip = std::move(clip);
}

void AudioSource::SetLoop(bool loop) {
    m_Loop = loop;
    PushSettings();
}

void AudioSource::SetPitch(float pitch) {
    // The comparison also turns NaN into 0.
    m_Pitch = pitch > 0 ? pitch : 0.f;
    PushSettings();
}

void AudioSource::SetVolume(float volume) {
    m_Volume = std::clamp(volume, 0.f, 1.f);
    // std::clamp passes NaN through, and only NaN differs from itself.
    if (!(m_Volume == m_Volume))
        m_Volume = 0;
    PushSettings();
}

void AudioSource::Play() {
    if (!IsActiveAndEnabled() || !GetScene().IsLive()) {
        LogWarning("AudioSource on \"" + Name() + "\" cannot play: it is not enabled on an active object");
        return;
    }
    if (!m_Clip) {
        LogWarning("AudioSource on \"" + Name() + "\" has no clip to play");
        return;
    }
    AudioMixer& mixer = GetScene().RequireSystem<AudioMixer>("audio mixer");
    // A voice that ended before it was paused does not count as paused, so it starts afresh below.
    if (m_Voice != 0 && mixer.IsPaused(m_Voice)) {
        mixer.SetPaused(m_Voice, false);
        return;
    }
    // Removes the old voice, even a finished one, which would otherwise stay in the mixer's list.
    mixer.Stop(m_Voice);
    m_Voice = mixer.Start(m_Clip, Settings());
}

void AudioSource::Stop() {
    if (m_Voice == 0)
        return;
    if (AudioMixer* m = Mixer())
        m->Stop(m_Voice);
    // Cleared even when no mixer is found, so repeated calls from the disable, destroy and
    // destructor paths do nothing.
    m_Voice = 0;
}

void AudioSource::Pause() {
    if (m_Voice == 0)
        return;
    if (AudioMixer* m = Mixer())
        m->SetPaused(m_Voice, true);
}

bool AudioSource::IsPlaying() const {
    AudioMixer* m = m_Voice ? Mixer() : nullptr;
    return m && m->IsPlaying(m_Voice);
}

bool AudioSource::IsPaused() const {
    AudioMixer* m = m_Voice ? Mixer() : nullptr;
    return m && m->IsPaused(m_Voice);
}

double AudioSource::PlaybackTime() const {
    AudioMixer* m = m_Voice ? Mixer() : nullptr;
    return m ? m->Position(m_Voice) : 0.0;
}

void AudioSource::OnDisabled() {
    Stop();
}

void AudioSource::OnDestroyed() {
    Stop();
}

void AudioSource::Reflect(FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("clip", m_Clip);
    v.Field("loop", m_Loop);
    v.Field("pitch", m_Pitch);
    v.Field("volume", m_Volume);
}

} // namespace engine
