#pragma once
// The settings screen's display: clones the settings panel above the HUD and fades it out when hidden.
#include "GameCommon/Common/DisplayController/DisplayController.h"
#include "GameCommon/SceneCommon/Battle/BattleSceneUI/SettingUI.h"

class SettingUI;

class GameSettingDisplayController : public DisplayController {
    HOP_COMPONENT(GameSettingDisplayController, DisplayController)
  public:
    SettingUI* panel() const { return m_Panel.Get(); }

    void WillLoadDisplay() override;
    void WillHideDisplay() override;
    void OnDelete() override;

  private:
    engine::Ref<SettingUI> m_Panel;
};
