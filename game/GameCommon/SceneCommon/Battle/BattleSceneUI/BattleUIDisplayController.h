#pragma once
// The HUD's display on the battle display's own stack: it clones the HUD panel, hands it the battle
// controller, and answers the panel's buttons (reload, level list, settings).
#include "GameCommon/Common/DisplayController/DisplayController.h"
#include "GameCommon/SceneCommon/Battle/BattleSceneUI/BattleMainUI.h"
#include "GameCommon/SceneCommon/Battle/BattleSceneUI/IBattleMainUI.h"

class BattleMainUI;
class BattleController;
class BattleSceneDisplayController;

class BattleUIDisplayController : public DisplayController, public IBattleMainUI {
    HOP_COMPONENT(BattleUIDisplayController, DisplayController)
  public:
    BattleMainUI* panel() const { return m_Panel.Get(); }
    BattleSceneDisplayController* battleScene() const;

    void Init(BattleController* battleController);

    void WillLoadDisplay() override;
    void OnDelete() override;

    void OnClickGoBack() override;
    void OnClickRestart() override;
    void OnClickLevelList() override;
    void OnClickAdSkipLevel() override {}
    void OnClickSetting() override;

  private:
    void SkipToNextLevel();

    engine::Ref<BattleMainUI> m_Panel;
    engine::Ref<BattleController> m_BattleController;
};
