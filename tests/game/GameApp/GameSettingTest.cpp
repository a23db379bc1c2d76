/*
 * Checks how the player's switches travel between the preferences store, GameSetting and whoever
 * listens for audio changes. Loading turns stored integers into switches; a real change updates
 * the switch, tells the listeners if it concerns audio, and then saves. Tests of these steps use a
 * GameSetting alone on the fixture's store, while others launch a whole game to see the audio
 * manager and the haptics follow. Stored values must be in place before the load or launch that
 * reads them.
 */
#include <stdexcept>

#include "GameCommon/Common/Audio/AudioManager.h"
#include "GameCommon/SceneCommon/GameApp/Data/Dodge.h"
#include "GameScene/Battle/Core/PlayerControl.h"
#include "GameScene/Game/HoppingGame.h"
#include "engine/platform/Haptics.h"
#include "game/AppCoreFixture.h"

namespace {
// Several listeners can write to one shared list, which makes the order between them visible. The
// list is not owned and must outlive them.
struct RecordingListener : IAudioSetting {
    std::vector<std::string>* calls;
    std::string name;
    RecordingListener(std::vector<std::string>* c, std::string n) : calls(c), name(std::move(n)) {}
    void SetMusic(bool on) override { calls->push_back(name + ":music " + (on ? "on" : "off")); }
    void SetSound(bool on) override { calls->push_back(name + ":sound " + (on ? "on" : "off")); }
};

// The scene owns and destroys this listener, while the setting knows it through its second base.
class ListenerComponent : public engine::Component, public IAudioSetting {
    HOP_COMPONENT(ListenerComponent, engine::Component)
  public:
    // Counts both kinds of call together, so registration alone gives 2.
    int calls = 0;
    void SetMusic(bool) override { ++calls; }
    void SetSound(bool) override { ++calls; }
};
HOP_REGISTER(ListenerComponent)

struct ThrowingListener : IAudioSetting {
    // Off at first, because registering already calls SetMusic and would throw too early.
    bool armed = false;
    void SetMusic(bool) override {
        if (armed)
            throw std::runtime_error("no audio device");
    }
    void SetSound(bool) override {}
};

using GameSettingTest = AppCoreFixture;
} // namespace

TEST_F(GameSettingTest, StoredIntegersGiveTheSwitches) {
    // Only a stored 1 means on: 2 and -5 both read as off. With nothing stored, sound and
    // vibration are on and music is off.
    const struct {
        int sound, music, vibration; // -1: absent
        bool soundOn, musicOn, vibrationOn;
    } cases[] = {
        {-1, -1, -1, true, false, true}, {1, 1, 1, true, true, true},   {0, 0, 0, false, false, false},
        {2, 2, 2, false, false, false},  {-1, 1, 0, true, true, false}, {-5, 0, 1, false, false, true},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.sound) + " " + std::to_string(c.music) + " " +
                     std::to_string(c.vibration));
        // Rows share one store; without this, an absent sound in the fifth row would read the 2
        // left by the fourth.
        prefs->DeleteAll();
        auto put = [&](const char* key, int v) {
            if (v != -1)
                prefs->SetInt(key, v);
        };
        put(GameSetting::SoundEffectKey, c.sound);
        put(GameSetting::BgMusicKey, c.music);
        put(GameSetting::VibrationKey, c.vibration);
        GameSetting setting;
        setting.Load();
        EXPECT_EQ(setting.soundEffect(), c.soundOn);
        EXPECT_EQ(setting.bgMusic(), c.musicOn);
        EXPECT_EQ(setting.vibration(), c.vibrationOn);
        // Testing mode is on in every row, whatever the three keys hold.
        EXPECT_TRUE(setting.testingMode());
    }
}

TEST_F(GameSettingTest, ChangesAreSavedAndFlushedAtOnce) {
    // Any change writes all three keys, not just its own, so the untouched ones appear with their
    // defaults: sound 1, music 0, vibration 1. Even testing mode, which has no column here,
    // triggers that save.
    const struct {
        const char* what;
        void (*change)(GameSetting&);
        int sound, music, vibration;
    } cases[] = {
        {"sound off", [](GameSetting& s) { s.soundEffect(false); }, 0, 0, 1},
        {"music on", [](GameSetting& s) { s.bgMusic(true); }, 1, 1, 1},
        {"vibration off", [](GameSetting& s) { s.vibration(false); }, 1, 0, 0},
        {"testing mode off", [](GameSetting& s) { s.testingMode(false); }, 1, 0, 1},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        prefs->DeleteAll();
        // Flushes the deletion first, so the pending check below is about what the setter wrote.
        prefs->Flush();
        GameSetting setting;
        setting.Load();
        c.change(setting);
        EXPECT_FALSE(prefs->HasPendingChanges());
        // A second store on the same folder shows what really reached the disk. The default of -1
        // keeps a missing key from passing as a stored 0.
        engine::PreferencesStore onDisk(prefsDir);
        EXPECT_EQ(onDisk.GetInt(GameSetting::SoundEffectKey, -1), c.sound);
        EXPECT_EQ(onDisk.GetInt(GameSetting::BgMusicKey, -1), c.music);
        EXPECT_EQ(onDisk.GetInt(GameSetting::VibrationKey, -1), c.vibration);
        GameSetting reloaded;
        reloaded.Load();
        EXPECT_EQ(reloaded.soundEffect(), c.sound == 1);
        EXPECT_EQ(reloaded.bgMusic(), c.music == 1);
        EXPECT_EQ(reloaded.vibration(), c.vibration == 1);
    }
}

TEST_F(GameSettingTest, SettingTheCurrentValueDoesNothing) {
    std::vector<std::string> calls;
    RecordingListener listener(&calls, "a");
    GameSetting setting;
    setting.Load();
    setting.AddAudioSettingListener(&listener);
    // Registration itself reports both switches, so those calls are dropped first.
    calls.clear();
    setting.bgMusic(false);
    setting.soundEffect(true);
    setting.vibration(true);
    setting.testingMode(true);
    EXPECT_TRUE(calls.empty());
    // An empty store shows that neither loading nor setting an equal value writes the defaults.
    EXPECT_TRUE(prefs->Keys().empty());
}

TEST_F(GameSettingTest, ListenersHearTheAudioSwitchesInRegistrationOrder) {
    std::vector<std::string> calls;
    RecordingListener a(&calls, "a"), b(&calls, "b");
    GameSetting setting;
    setting.Load();
    setting.AddAudioSettingListener(&a);
    // A new listener hears the current state at once, music before sound.
    EXPECT_EQ(calls, (std::vector<std::string>{"a:music off", "a:sound on"}));
    setting.AddAudioSettingListener(&b);
    calls.clear();
    setting.bgMusic(true);
    setting.soundEffect(false);
    // Vibration changes as well but adds no call, since listeners hear only about audio.
    setting.vibration(false);
    EXPECT_EQ(calls, (std::vector<std::string>{"a:music on", "b:music on", "a:sound off", "b:sound off"}));
    setting.RemoveAudioSettingListener(&a);
    // Removing null has no effect; b stays registered.
    setting.RemoveAudioSettingListener(nullptr);
    calls.clear();
    setting.bgMusic(false);
    EXPECT_EQ(calls, (std::vector<std::string>{"b:music off"}));
    EXPECT_EQ(setting.audioSettings(), (std::vector<IAudioSetting*>{&b}));
}

TEST_F(GameSettingTest, DestroyedComponentListenersAreSkipped) {
    engine::SceneObject* o = scene->CreateObject("audio");
    auto* listener = o->Add<ListenerComponent>();
    GameSetting setting;
    setting.AddAudioSettingListener(listener);
    EXPECT_EQ(listener->calls, 2);
    // The listener is not removed by hand. The setting must notice that the component is gone, or
    // the change below would call into a destroyed object.
    scene->DestroyNow(o);
    scene->Frame(1.f / 60.f);
    setting.bgMusic(true);
    EXPECT_TRUE(setting.audioSettings().empty());
}

TEST_F(GameSettingTest, ThrowingListenerLeavesTheChangeUnsaved) {
    ThrowingListener listener;
    GameSetting setting;
    setting.Load();
    setting.AddAudioSettingListener(&listener);
    listener.armed = true;
    EXPECT_THROW(setting.bgMusic(true), std::runtime_error);
    // The switch changes first, then the listeners are told, and saving comes last. An exception
    // in between leaves music on in memory with no key stored.
    EXPECT_TRUE(setting.bgMusic());
    EXPECT_FALSE(prefs->HasKey(GameSetting::BgMusicKey));
}

TEST_F(GameSettingTest, GameLoadsTheSettingsAndRegistersTheAudioManager) {
    const struct { int music, sound; } cases[] = {{1, 1}, {0, 1}, {1, 0}, {0, 0}};
    for (auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.music) + " " + std::to_string(c.sound));
        // Relaunch replaces the store object, so the keys are written after it, and before the
        // game that reads them is created.
        Relaunch();
        prefs->SetInt(GameSetting::BgMusicKey, c.music);
        prefs->SetInt(GameSetting::SoundEffectKey, c.sound);
        HoppingGame* game = HoppingGame::CreateInScene(*scene);
        ASSERT_NE(game->gameSetting(), nullptr);
        EXPECT_EQ(game->gameSetting()->bgMusic(), c.music == 1);
        AudioManager* audio = AudioManager::instance();
        ASSERT_NE(audio, nullptr);
        EXPECT_EQ(audio->MusicOn, c.music == 1);
        EXPECT_EQ(audio->SoundOn, c.sound == 1);
        // Flips the switch while the game runs: the manager must follow without another load.
        game->gameSetting()->bgMusic(c.music != 1);
        EXPECT_EQ(audio->MusicOn, c.music != 1);
        EXPECT_EQ(game->gameSetting()->audioSettings(), (std::vector<IAudioSetting*>{audio}));
    }
}

TEST_F(GameSettingTest, DodgeFlagReadsPositiveIntegersAsSet) {
    // Here any positive number counts as set, unlike the switches above where only 1 does. The
    // marker for absent is -1000 because -1 is a case of its own.
    const struct {
        int stored; // -1000: absent
        bool set;
    } cases[] = {{-1000, false}, {0, false}, {1, true}, {5, true}, {-1, false}};
    for (auto& c : cases) {
        prefs->DeleteAll();
        if (c.stored != -1000)
            prefs->SetInt(Dodge::loginNewKey, c.stored);
        EXPECT_EQ(Dodge::loginNew(), c.set) << c.stored;
    }
    Dodge::loginNew(true);
    EXPECT_EQ(prefs->GetInt(Dodge::loginNewKey), 1);
    Dodge::loginNew(false);
    // The default of -1 tells a stored 0 from a deleted key.
    EXPECT_EQ(prefs->GetInt(Dodge::loginNewKey, -1), 0);
}

// The gameplay's heavy impacts (here the swing coming back to its box after a landing) follow the stored
// vibration switch and a change of it while the game runs.
TEST_F(GameSettingTest, VibrationSwitchDecidesWhetherAnImpactIsFelt) {
    const struct {
        int stored; // -1: absent
        bool felt;
    } cases[] = {{-1, true}, {1, true}, {0, false}, {2, false}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.stored);
        Relaunch();
        // Relaunch keeps the preferences, so the switch saved by the previous row's game is
        // removed here.
        prefs->DeleteAll();
        if (c.stored >= 0)
            prefs->SetInt(GameSetting::VibrationKey, c.stored);
        HoppingGame* game = HoppingGame::CreateInScene(*scene);
        // The swing is handed neither the game nor its settings; it has to find the switch by
        // itself.
        PlayerControl* swing = scene->CreateObject("swing")->Add<PlayerControl>();
        // The count keeps running across rows, so only differences are compared.
        int before = engine::Haptics::ImpactCount();
        swing->ChickDown();
        EXPECT_EQ(engine::Haptics::ImpactCount() - before, c.felt ? 1 : 0);
        game->gameSetting()->vibration(!c.felt);
        before = engine::Haptics::ImpactCount();
        swing->ChickDown();
        EXPECT_EQ(engine::Haptics::ImpactCount() - before, c.felt ? 0 : 1) << "after switching it over";
    }
}
