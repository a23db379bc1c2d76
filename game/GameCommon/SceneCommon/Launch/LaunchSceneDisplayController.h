#pragma once
// The first display of the app: clones the launch panel, plays its splash, then shows the fake loading
// screen and 0.1 s later hands over to the profile's current level. Hiding it releases both.
#include "GameCommon/Common/DisplayController/DisplayController.h"

class LaunchPanel;
class BattleSceneDisplayController;

class LaunchSceneDisplayController : public DisplayController {
    HOP_COMPONENT(LaunchSceneDisplayController, DisplayController)
  public:
    engine::Ref<engine::SceneObject> fakeLoginLoadingAnim;

    LaunchPanel* panel() const;
    BattleSceneDisplayController* GotoBattle();

    void DidLoadDisplay() override;
    void WillHideDisplay() override;

  private:
    void OnSplashEnd();
    // Gives the root stack's cover the fake loading screen's bar as it stands.
    void HandOverLoadingBar();
    engine::Ref<LaunchPanel> m_Panel;
};
