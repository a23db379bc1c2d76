#pragma once
// The app's one sound player: plays clips on pooled audio sources, keeps one as the music source,
// recycles sources whose clip has finished after every frame, and follows the two audio switches.
#include <memory>
#include <string>
#include <vector>

#include "GameCommon/Common/Audio/Pool.h"
#include "GameCommon/SceneCommon/GameApp/Data/IAudioSetting.h"
#include "engine/audio/AudioSource.h"

class AudioManager : public engine::Component, public IAudioSetting {
    HOP_COMPONENT(AudioManager, engine::Component)
  public:
    // The singleton: found in the scene or created on a new scene object "AudioManager".
    static AudioManager* instance();

    bool MusicOn = true;
    bool SoundOn = true;
    Pool* pool = nullptr;
    std::vector<engine::Ref<engine::AudioSource>> activeList;
    engine::Ref<engine::AudioSource> musicSource;

    void SetMusic(bool isOn) override;
    void SetSound(bool isOn) override;

    void PlayUISound(const std::string& audio) { PlayUISound(audio, false); }
    void PlayUISound(const std::string& audio, bool loop);
    void PlayBattleSound(const std::string& audio, engine::Vec3 position);
    engine::AudioSource* Play(const std::shared_ptr<engine::AudioClip>& clip);
    engine::AudioSource* Play(const std::shared_ptr<engine::AudioClip>& clip, bool loop);
    engine::AudioSource* Play(const std::shared_ptr<engine::AudioClip>& clip, engine::Vec3 pos, bool loop,
                              engine::AudioSource* source, bool isMusic);
    void Stop(const std::shared_ptr<engine::AudioClip>& clip);
    void Stop(engine::AudioSource* audioSource);
    void StopAllMusic();
    void PauseMusic();
    void ResumeMusic();
    void SetMusicSpeed(float speed);

    void OnCreate() override;
    void OnAfterFrame() override;
    void OnDestroyed() override;

  private:
    // Every source handed out for music and not yet recycled: the latest is `musicSource`, but an earlier
    // loop may still be playing until the music is stopped.
    std::vector<engine::Ref<engine::AudioSource>> m_MusicSources;
};
