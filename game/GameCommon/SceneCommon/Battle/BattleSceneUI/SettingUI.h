#pragma once
// The settings panel: three toggles for music, sound effects and vibration, shown as stored; the choices are
// written when the player confirms, and leaving by the back button discards them.
#include "GameCommon/Common/View/UI/UICommon.h"
#include "engine/ui/Canvas.h"

namespace engine {
class Toggle;
}

class SettingUI : public UICommon {
    HOP_COMPONENT(SettingUI, UICommon)
  public:
    bool musicOn = false;
    bool soundOn = true;
    bool vibrationOn = true;
    engine::Ref<engine::Toggle> musicToggle;
    engine::Ref<engine::Toggle> soundToggle;
    engine::Ref<engine::Toggle> vibrationToggle;

    void Init();
    void OnMusicToggle(bool isOn);
    void OnSoundToggle(bool isOn);
    void OnVibrationToggle(bool isOn);
    void OnClickConfirm();

    void Reflect(engine::FieldVisitor& v) override;

  protected:
    void GoBackToDisplay() override;

  private:
    bool m_InInit = false;
};
