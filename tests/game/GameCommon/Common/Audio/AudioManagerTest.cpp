#include <gtest/gtest.h>

#include "GameCommon/Common/Audio/AudioManager.h"
#include "GameCommon/Common/Resource/GameResourceManager.h"
#include "engine/core/Log.h"

namespace {
struct AudioManagerTest : ::testing::Test {
    engine::Scene scene;
    engine::ResourceStore store{std::string(HOPPING_SOURCE_DIR) + "/assets/Resources"};
    AudioManager* am = nullptr;
    std::shared_ptr<engine::AudioClip> click, music;
    void SetUp() override {
        engine::ResourceStore::SetCurrent(&store);
        am = AudioManager::instance();
        click = GameResourceManager::LoadUIAudio("sound_click_ui");
        music = GameResourceManager::Load<engine::AudioClip>("Music/pw_battle_01");
        // A fatal failure in SetUp makes the test framework skip the test body, so the tests can
        // use both clips without checking them.
        ASSERT_TRUE(click);
        ASSERT_TRUE(music);
    }
    // The store is a fixture member and dies with the test, so the global pointer to it has to be
    // cleared first.
    void TearDown() override { engine::ResourceStore::SetCurrent(nullptr); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            scene.Frame(1.f / 60.f);
    }
};
} // namespace

TEST_F(AudioManagerTest, SingletonIsFoundOrCreatedOnce) {
    EXPECT_EQ(AudioManager::instance(), am);
    EXPECT_EQ(am->Owner()->Name(), "AudioManager");
    EXPECT_EQ(scene.FindAll<AudioManager>(true).size(), 1u);
}

TEST_F(AudioManagerTest, OneShotSourceReturnsToThePoolAfterItEndsAndIsReused) {
    engine::AudioSource* s = am->Play(click);
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->IsPlaying());
    Frames(1);
    EXPECT_EQ(am->activeList.size(), 1u); // still playing: not recycled
    // The cast drops a part frame, and the 2 extra frames make up for it and leave time for
    // recycling: a 0.51 s clip gives 30 + 2 = 32.
    Frames(int(click->Length() * 60) + 2);
    EXPECT_TRUE(am->activeList.empty());
    EXPECT_FALSE(s->Owner()->ActiveSelf());
    EXPECT_EQ(am->Play(click), s); // the pooled source is reused
}

// A sound played at another pitch leaves its pooled source at that pitch; the next sound on it plays at 1.
TEST_F(AudioManagerTest, APooledSourceComesBackAtItsOwnPitch) {
    engine::AudioSource* s = am->Play(click);
    ASSERT_NE(s, nullptr);
    s->SetPitch(1.3f);
    Frames(int(click->Length() * 60 / 1.3f) + 3);
    ASSERT_TRUE(am->activeList.empty());
    EXPECT_EQ(am->Play(click), s);
    EXPECT_EQ(s->Pitch(), 1.f);
}

// With music off, a music request is refused before a source is taken. Switching off later stops
// the existing source but keeps it, so switching on again resumes the same one.
TEST_F(AudioManagerTest, MusicSwitch) {
    am->SetMusic(false);
    size_t pooled = am->pool->ActiveCount();
    EXPECT_EQ(am->Play(music, {}, true, nullptr, true), nullptr);
    EXPECT_EQ(am->pool->ActiveCount(), pooled); // nothing taken from the pool
    am->SetMusic(true);
    engine::AudioSource* m = am->Play(music, {}, true, nullptr, true);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(am->musicSource.Get(), m);
    am->SetMusic(false);
    EXPECT_FALSE(m->IsPlaying());
    Frames(2);
    EXPECT_EQ(am->musicSource.Get(), m); // the music source is kept, never recycled
    am->SetMusic(true);
    EXPECT_TRUE(m->IsPlaying());
}

// A second music play without a stop leaves the first loop playing; stopping all music silences both, the
// earlier source goes back to the pool (to come back as an ordinary sound) and the latest stays the music.
TEST_F(AudioManagerTest, StopAllMusicStopsEveryMusicSourceNotOnlyTheLatest) {
    engine::AudioSource* first = am->Play(music, {}, true, nullptr, true);
    engine::AudioSource* second = am->Play(music, {}, true, nullptr, true);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, first);
    EXPECT_TRUE(first->IsPlaying());
    am->StopAllMusic();
    EXPECT_FALSE(first->IsPlaying());
    EXPECT_FALSE(second->IsPlaying());
    EXPECT_FALSE(first->Owner()->ActiveSelf()) << "the earlier music source is recycled";
    EXPECT_EQ(am->musicSource.Get(), second);
    // The recycled source comes back as a sound effect, which the next stop of the music leaves alone.
    engine::AudioSource* click1 = am->Play(click);
    EXPECT_EQ(click1, first);
    am->StopAllMusic();
    EXPECT_TRUE(click1->IsPlaying());
    am->SetMusic(false);
    am->SetMusic(true);
    EXPECT_TRUE(second->IsPlaying()) << "switching music on again restarts the latest music only";
    EXPECT_TRUE(click1->IsPlaying());
}

TEST_F(AudioManagerTest, BattleSoundsOtherThanTheWinAreIgnoredAndMissingClipsAreLogged) {
    am->PlayBattleSound("sound_blocks", {1, 2, 3});
    EXPECT_TRUE(am->activeList.empty());
    am->PlayBattleSound("me_win", {1, 2, 3});
    ASSERT_EQ(am->activeList.size(), 1u);
    // The position argument has to reach the source's transform, not just the play call.
    EXPECT_EQ(am->activeList[0]->GetTransform().Position(), engine::Vec3(1, 2, 3));
    engine::LogCapture cap;
    EXPECT_EQ(am->Play(nullptr, {}, false, nullptr, false), nullptr);
    EXPECT_TRUE(cap.Contains("要播放的音效为空！"));
    am->PlayUISound("nope.mp3");
    // The first 1 is the null clip played above, inside the same capture. A failed PlayUISound
    // still goes on to Play with an empty clip, which adds the last one, for 6 in all.
    EXPECT_EQ(cap.Count(engine::LogLevel::Error),
              1 + 3 + 1 + 1); // 3 load misses, LoadAudio failed, empty clip
    EXPECT_TRUE(cap.Contains("LoadAudio failed! path:Shared/UI/Sound/nope.mp3"));
}

TEST(Pool, ClearSkipsObjectsDestroyedElsewhere) {
    engine::Scene scene;
    engine::SceneObject* tmpl = scene.CreateObject("tmpl");
    Pool* pool = scene.CreateObject("pool")->Add<Pool>();
    pool->SetTemplate(tmpl);
    engine::SceneObject* a = pool->Gen();
    // A Ref turns false once its object is freed, so b can be tested after Clear, where a raw
    // pointer would dangle.
    engine::Ref<engine::SceneObject> b(pool->Gen());
    EXPECT_EQ(pool->ActiveCount(), 2u);
    scene.Destroy(a); // freed at the end of the frame, while the pool still lists it
    scene.Frame(1.f / 60.f);
    EXPECT_EQ(pool->ActiveCount(), 1u);
    // Destruction takes effect at the end of a frame, so one more step is needed before b can be
    // seen as gone.
    pool->Clear();
    scene.Frame(1.f / 60.f);
    EXPECT_FALSE(b);
    EXPECT_EQ(pool->ActiveCount(), 0u);
}
