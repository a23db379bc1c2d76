#pragma once
// The receiver of the HUD panel's buttons (the HUD display).
class IBattleMainUI {
  public:
    virtual ~IBattleMainUI() = default;
    virtual void OnClickGoBack() = 0;
    virtual void OnClickRestart() = 0;
    virtual void OnClickLevelList() = 0;
    virtual void OnClickAdSkipLevel() = 0;
    virtual void OnClickSetting() = 0;
};
