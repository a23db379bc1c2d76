/*
 * The panel works on its own copies of the three settings. Init loads them from the stored
 * settings and sets the toggles to match, the toggle handlers change only the copies, and
 * OnClickConfirm writes them back and returns to the HUD. Init has to run before a confirm, or the
 * values the fields happen to hold would be stored instead. m_InInit separates changes made by
 * Init from those made by the player.
 */
#include "GameCommon/SceneCommon/Battle/BattleSceneUI/SettingUI.h"

#include "GameCommon/Common/Audio/AudioManager.h"
#include "GameCommon/Common/DisplayController/DisplayController.h"
#include "GameCommon/Common/DisplayController/DisplayControllerNav.h"
#include "GameCommon/Common/Resource/GameResourceManager.h"
#include "GameCommon/Common/Utility/GameDebug.h"
#include "GameCommon/SceneCommon/Battle/BattleSceneDisplayController.h"
#include "GameCommon/SceneCommon/Battle/BattleSceneUI/BattleUIDisplayController.h"
#include "GameCommon/SceneCommon/GameApp/Game.h"
#include "engine/audio/AudioClip.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiBinding.h"

HOP_REGISTER(SettingUI)

void SettingUI::Reflect(engine::FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("musicOn", musicOn);
    v.Field("soundOn", soundOn);
    v.Field("vibrationOn", vibrationOn);
    v.Field("musicToggle", musicToggle);
    v.Field("soundToggle", soundToggle);
    v.Field("vibrationToggle", vibrationToggle);
}

void SettingUI::Init() {
    // Without settings the fields and toggles stay as they are.
    GameSetting* s = Game::Instance() ? Game::Instance()->gameSetting() : nullptr;
    if (!s)
        return;
    // Setting a toggle may call its change handler; while this flag is up the handlers return at
    // once, so loading is neither logged nor taken for a choice.
    m_InInit = true;
    musicOn = s->bgMusic();
    soundOn = s->soundEffect();
    vibrationOn = s->vibration();
    if (engine::Toggle* t = musicToggle.Get())
        t->SetIsOn(musicOn);
    if (engine::Toggle* t = soundToggle.Get())
        t->SetIsOn(soundOn);
    if (engine::Toggle* t = vibrationToggle.Get())
        t->SetIsOn(vibrationOn);
    m_InInit = false;
}

// Changes the copy only, so the music does not react until the choice is confirmed.
void SettingUI::OnMusicToggle(bool isOn) {
    if (m_InInit)
        return;
    GameDebug::Log(std::string("设置音乐开关：") + (isOn ? "True" : "False"));
    musicOn = isOn;
}
void SettingUI::OnSoundToggle(bool isOn) {
    if (m_InInit)
        return;
    GameDebug::Log(std::string("设置音效开关：") + (isOn ? "True" : "False"));
    soundOn = isOn;
}
void SettingUI::OnVibrationToggle(bool isOn) {
    if (m_InInit)
        return;
    GameDebug::Log(std::string("设置震动开关：") + (isOn ? "True" : "False"));
    vibrationOn = isOn;
}

void SettingUI::OnClickConfirm() {
    GameSetting* s = Game::Instance() ? Game::Instance()->gameSetting() : nullptr;
    if (s) {
        s->soundEffect(soundOn);
        s->vibration(vibrationOn);
        // Read before the new value is stored, because the music has to react to the change and
        // not to the value alone.
        const bool wasOn = s->bgMusic();
        // The setting is switched first, so that the music switch of the audio manager is on when the music
        // is asked to play.
        s->bgMusic(musicOn);
        // Off to on stops whatever is playing and starts the battle music; on to off only stops
        // it. If the setting is unchanged, neither branch runs and the current music plays on
        // without a break.
        if (!wasOn && musicOn) {
            if (AudioManager* am = AudioManager::instance())
                am->StopAllMusic();
            BattleSceneDisplayController::PlayBattleMusic();
        } else if (wasOn && !musicOn) {
            if (AudioManager* am = AudioManager::instance())
                am->StopAllMusic();
        }
    }
    // Reached even when there are no settings to write, so confirming still closes the panel.
    GoBackToDisplay();
}

// Returns by loading the HUD's display on the stack that holds this panel's display. Without a
// display or a stack nothing happens.
void SettingUI::GoBackToDisplay() {
    DisplayController* dc = controller();
    DisplayControllerNav* nav = dc ? dc->parentNav() : nullptr;
    if (nav)
        nav->LoadDisplay<BattleUIDisplayController>();
}
