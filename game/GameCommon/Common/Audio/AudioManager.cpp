/*
 * Plays clips on audio sources taken from a pool and takes the sources back once they fall silent.
 * Each source that Play draws from the pool goes into activeList, which OnAfterFrame sweeps for
 * sources that have stopped. The music source started last is also held in musicSource and stays
 * out of the pool, so it can be paused, resumed or restarted. The MusicOn and SoundOn switches are
 * tested when a clip is started.
 */
#include "GameCommon/Common/Audio/AudioManager.h"

#include "GameCommon/Common/Audio/Audio.h"
#include "GameCommon/Common/Resource/GameResourceManager.h"
#include "GameCommon/Common/Utility/GameDebug.h"
#include "engine/core/Log.h"

HOP_REGISTER(AudioManager)

namespace {
engine::Ref<AudioManager> s_Instance;
}

// Reuses the remembered manager while it exists, then one found in the current scene, and creates
// one as a last resort. The result is null when there is no current scene.
AudioManager* AudioManager::instance() {
    if (AudioManager* m = s_Instance.Get())
        return m;
    engine::Scene* scene = engine::Scene::Current();
    if (!scene)
        return nullptr;
    AudioManager* m = scene->Find<AudioManager>(true);
    if (!m)
        m = scene->CreateObject("AudioManager")->Add<AudioManager>();
    s_Instance = m;
    return m;
}

void AudioManager::OnCreate() {
    // The first manager created stays the shared one; a later one does not displace it.
    if (!s_Instance)
        s_Instance = this;
    pool = Owner()->Add<Pool>();
    // The template carries an AudioSource because Play looks for one on every object the pool
    // hands out.
    engine::SceneObject* t = GetScene().CreateObject("Audio Source", Owner());
    t->Add<engine::AudioSource>();
    pool->SetTemplate(t);
}

void AudioManager::OnDestroyed() {
    if (s_Instance.Get() == this)
        s_Instance.Reset();
}

engine::AudioSource* AudioManager::Play(const std::shared_ptr<engine::AudioClip>& clip, engine::Vec3 pos,
                                        bool loop, engine::AudioSource* source, bool isMusic) {
    if (!clip) {
        engine::LogError("要播放的音效为空！");
        return nullptr;
    }
    // Music obeys only MusicOn and other sounds only SoundOn, so with MusicOn false and SoundOn
    // true an effect still plays.
    if (isMusic ? !MusicOn : !SoundOn)
        return nullptr;
    engine::AudioSource* s = source;
    if (!s) {
        engine::SceneObject* go = pool ? pool->Gen() : nullptr;
        s = go ? go->Get<engine::AudioSource>() : nullptr;
        if (!s)
            return nullptr;
        s->SetPitch(1); // a pooled source forgets the speed its last clip was played at
    }
    s->GetTransform().SetPosition(pos);
    // A source already looping this very clip is only moved, since setting it up again would
    // restart the sound.
    if (!(s->Clip() == clip && s->IsPlaying() && loop)) {
        s->SetClip(clip);
        s->SetLoop(loop);
        s->Owner()->SetActive(true);
        s->Play();
    }
    // A source supplied by the caller is not entered in the lists here; only pooled ones are.
    if (!source) {
        activeList.emplace_back(s);
        if (isMusic) {
            musicSource = s;
            m_MusicSources.emplace_back(s);
        }
    }
    return s;
}

engine::AudioSource* AudioManager::Play(const std::shared_ptr<engine::AudioClip>& clip) {
    return Play(clip, GetTransform().Position(), false, nullptr, false);
}

engine::AudioSource* AudioManager::Play(const std::shared_ptr<engine::AudioClip>& clip, bool loop) {
    if (!clip)
        return nullptr;
    return Play(clip, GetTransform().Position(), loop, nullptr, false);
}

void AudioManager::PlayUISound(const std::string& audio, bool loop) {
    GameDebug::Log("PlayUISound:" + audio);
    Play(GameResourceManager::LoadUIAudio(audio), GetTransform().Position(), loop, nullptr, false);
}

void AudioManager::PlayBattleSound(const std::string& audio, engine::Vec3 position) {
    if (audio != Audio::me_win)
        return;
    Play(GameResourceManager::LoadBattleSceneAudio(audio), position, false, nullptr, false);
}

void AudioManager::OnAfterFrame() {
    // Finished sources are gathered first because Stop erases from activeList, which would
    // invalidate the loop over it.
    std::vector<engine::AudioSource*> finished;
    for (auto& r : activeList)
        if (engine::AudioSource* s = r.Get(); s && !s->IsPlaying())
            finished.push_back(s);
    for (engine::AudioSource* s : finished)
        Stop(s);
    // Sources destroyed elsewhere leave the list.
    std::erase_if(activeList, [](const engine::Ref<engine::AudioSource>& r) { return !r; });
    std::erase_if(m_MusicSources, [](const engine::Ref<engine::AudioSource>& r) { return !r; });
}

void AudioManager::Stop(engine::AudioSource* audioSource) {
    if (!engine::Exists(audioSource))
        return;
    audioSource->Stop();
    // The current music source is silenced but keeps its place in the lists, ready for SetMusic or
    // ResumeMusic to start it again. Once newer music replaces it, it is recycled like the others.
    if (audioSource == musicSource.Get())
        return;
    const auto same = [&](const engine::Ref<engine::AudioSource>& r) { return r.Get() == audioSource; };
    std::erase_if(activeList, same);
    std::erase_if(m_MusicSources, same); // a recycled source may come back as a sound effect
    if (pool)
        pool->Recycle(audioSource->Owner());
}

// Stops at most one source per call, the first in activeList with this clip.
void AudioManager::Stop(const std::shared_ptr<engine::AudioClip>& clip) {
    if (!clip)
        return;
    for (auto& r : activeList)
        if (engine::AudioSource* s = r.Get(); s && s->Clip() == clip) {
            Stop(s);
            // Stop may have erased from activeList, so the loop must not go on.
            return;
        }
}

void AudioManager::SetMusic(bool isOn) {
    if (isOn != MusicOn) {
        // Switching off stops all music, while switching on restarts only the source in
        // musicSource. Repeating the present setting does nothing.
        if (!isOn)
            StopAllMusic();
        else if (engine::AudioSource* m = musicSource.Get()) {
            m->Owner()->SetActive(true);
            m->Play();
        }
    }
    MusicOn = isOn;
}

// Affects later Play calls only; effects already sounding run to their end.
void AudioManager::SetSound(bool isOn) {
    SoundOn = isOn;
}

void AudioManager::StopAllMusic() {
    // Stopping an earlier music source recycles it, which takes it out of the list.
    const std::vector<engine::Ref<engine::AudioSource>> music = m_MusicSources;
    for (const auto& r : music)
        Stop(r.Get());
    if (engine::AudioSource* m = musicSource.Get())
        m->Stop();
    std::erase_if(m_MusicSources, [](const engine::Ref<engine::AudioSource>& r) { return !r; });
}

void AudioManager::PauseMusic() {
    if (engine::AudioSource* m = musicSource.Get(); m && MusicOn)
        m->Pause();
}

// Does nothing while MusicOn is false, so resuming cannot bring back music that was switched off.
void AudioManager::ResumeMusic() {
    if (engine::AudioSource* m = musicSource.Get(); m && MusicOn)
        m->Play();
}

// The speed is set as pitch, and only on the current music source; music started later on a pooled
// source begins at 1 again.
void AudioManager::SetMusicSpeed(float speed) {
    if (engine::AudioSource* m = musicSource.Get())
        m->SetPitch(speed);
}
