#pragma once
// The three switches of the settings screen (sound effects, background music, vibration), each kept as an
// integer in the preferences store (1 = on); the two audio switches are forwarded to every audio listener.
#include <vector>

#include "GameCommon/SceneCommon/GameApp/Data/IAudioSetting.h"
#include "engine/core/Object.h"

class GameSetting {
  public:
    static constexpr const char* SoundEffectKey = "_GameSetting_SoundEffect_";
    static constexpr const char* BgMusicKey = "_GameSetting_BGM_";
    static constexpr const char* VibrationKey = "_GameSetting_Vibration_";

    // Reads the three switches (absent: sound effects on, music off, vibration on).
    void Load();

    bool soundEffect() const { return m_SoundEffect; }
    void soundEffect(bool value);
    bool bgMusic() const { return m_BgMusic; }
    void bgMusic(bool value);
    bool vibration() const { return m_Vibration; }
    void vibration(bool value);
    // Always reads true; writing stores the flag and saves.
    bool testingMode() const { return true; }
    void testingMode(bool value);

    // The listener starts in the current state at once. A listener that is a scene component is dropped
    // once destroyed; any other must remove itself before it goes away.
    void AddAudioSettingListener(IAudioSetting* listener);
    void RemoveAudioSettingListener(IAudioSetting* listener);
    std::vector<IAudioSetting*> audioSettings() const;

  private:
    struct Listener {
        IAudioSetting* listener;
        engine::Ref<engine::EngineObject> object; // set when the listener is an engine object
        bool tracked;
    };

    void Save();
    template <class F> void Notify(F&& call);

    std::vector<Listener> m_AudioSettings;
    bool m_SoundEffect = true;
    bool m_BgMusic = false;
    bool m_Vibration = true;
    bool m_TestingMode = false;
};
