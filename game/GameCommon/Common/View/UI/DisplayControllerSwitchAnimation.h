#pragma once
// Base of the animations a navigation stack plays around a change of display: a show phase that covers the
// screen, an in-loading phase while the new display is built, and a hide phase that uncovers it. The flags
// tell which phase runs.
#include "GameCommon/Common/Utility/Callback.h"
#include "engine/core/Component.h"

class DisplayController;

class DisplayControllerSwitchAnimation : public engine::Component {
    HOP_COMPONENT(DisplayControllerSwitchAnimation, engine::Component)
  public:
    bool inShowing = false;
    bool inHiding = false;
    bool inLoading = false;

    DisplayController* curDisplayController() const;

    void ToPlayShowAnim(DisplayController* controller, Callback onEnd);
    void ToPlayInLoadingAnim(Callback onEnd);
    void ToPlayHideAnim(Callback onEnd);

    void OnDestroyed() override {}

  protected:
    DisplayControllerSwitchAnimation() = default;
    virtual void PlayShowAnim(DisplayController* controller, Callback onEnd) = 0;
    virtual void PlayInLoadingAnim(Callback onEnd) = 0;
    virtual void PlayHideAnim(Callback onEnd) = 0;
    // Sets the raycast-target flag of every active image and text label under this cover, so that while it
    // is set the cover swallows all pointer input.
    void SetRaycastTargets(bool block);

  private:
    engine::Ref<DisplayController> m_CurDisplayController;
};
