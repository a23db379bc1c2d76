/*
 * Holds the switches in memory and mirrors them to the preferences store. Load fills the fields
 * directly and tells no listener; after that, a setter that sees a real change updates its field,
 * tells the audio listeners if the switch is an audio one, and saves. Listeners are kept as plain
 * pointers, with an engine reference beside them when the listener is an engine object, so that
 * destroyed ones can be skipped.
 */
#include "GameCommon/SceneCommon/GameApp/Data/GameSetting.h"

#include <algorithm>

#include "GameCommon/Common/Utility/GameDebug.h"
#include "engine/prefs/PreferencesStore.h"

void GameSetting::Load() {
    engine::PreferencesStore& prefs = engine::PreferencesStore::Current();
    // Only a stored 1 means on; another number, such as 2, reads as off.
    m_SoundEffect = prefs.GetInt(SoundEffectKey, 1) == 1;
    m_BgMusic = prefs.GetInt(BgMusicKey, 0) == 1;
    m_Vibration = prefs.GetInt(VibrationKey, 1) == 1;
    m_TestingMode = true;
}

void GameSetting::Save() {
    engine::PreferencesStore& prefs = engine::PreferencesStore::Current();
    prefs.SetInt(SoundEffectKey, m_SoundEffect ? 1 : 0);
    prefs.SetInt(BgMusicKey, m_BgMusic ? 1 : 0);
    prefs.SetInt(VibrationKey, m_Vibration ? 1 : 0);
    prefs.Flush();
}

template <class F> void GameSetting::Notify(F&& call) {
    // A listener may add or remove listeners while it is told; tell the ones registered now.
    std::vector<Listener> now = m_AudioSettings;
    for (const Listener& l : now) {
        // An empty reference alone proves nothing, since listeners outside the engine have none;
        // the tracked flag tells a destroyed object from those.
        if (l.tracked && !l.object)
            continue;
        call(*l.listener);
    }
}

void GameSetting::soundEffect(bool value) {
    if (value == m_SoundEffect)
        return;
    // Set before the listeners are told, so one that reads the setting back sees the new value.
    m_SoundEffect = value;
    Notify([&](IAudioSetting& l) { l.SetSound(value); });
    Save();
}

void GameSetting::bgMusic(bool value) {
    if (value == m_BgMusic)
        return;
    m_BgMusic = value;
    Notify([&](IAudioSetting& l) { l.SetMusic(value); });
    Save();
}

void GameSetting::vibration(bool value) {
    if (value == m_Vibration)
        return;
    m_Vibration = value;
    Save();
}

void GameSetting::testingMode(bool value) {
    if (value == m_TestingMode)
        return;
    m_TestingMode = value;
    Save();
}

void GameSetting::AddAudioSettingListener(IAudioSetting* listener) {
    if (!listener) {
        GameDebug::LogError("AddAudioSettingListener: the listener is null");
        return;
    }
    auto* object = dynamic_cast<engine::EngineObject*>(listener);
    m_AudioSettings.push_back({listener, engine::Ref<engine::EngineObject>(object), object != nullptr});
    listener->SetMusic(m_BgMusic);
    listener->SetSound(m_SoundEffect);
}

void GameSetting::RemoveAudioSettingListener(IAudioSetting* listener) {
    if (!listener)
        return;
    // A listener added twice has two entries, and one call removes only the first.
    auto it = std::find_if(m_AudioSettings.begin(), m_AudioSettings.end(),
                           [&](const Listener& l) { return l.listener == listener; });
    if (it != m_AudioSettings.end())
        m_AudioSettings.erase(it);
}

std::vector<IAudioSetting*> GameSetting::audioSettings() const {
    std::vector<IAudioSetting*> out;
    for (const Listener& l : m_AudioSettings)
        if (!l.tracked || l.object)
            out.push_back(l.listener);
    return out;
}
