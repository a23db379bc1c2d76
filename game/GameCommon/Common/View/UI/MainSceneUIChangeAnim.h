#pragma once
// The light switch cover of the battle display's own stack: it only blocks input from the start of a switch
// and fades out at its end.
#include "GameCommon/Common/View/UI/DisplayControllerSwitchAnimation.h"

namespace engine {
class Canvas;
class GraphicRaycaster;
} // namespace engine
class UIAnim;

class MainSceneUIChangeAnim : public DisplayControllerSwitchAnimation {
    HOP_COMPONENT(MainSceneUIChangeAnim, DisplayControllerSwitchAnimation)
  public:
    engine::Ref<UIAnim> uiAnim;
    int sortingOrder = 100;
    float fadeInTime = 0.4f;
    float fadeOutTime = 0.4f;

    void Hide(Callback onFinished);

    void OnCreate() override;
    void Reflect(engine::FieldVisitor& v) override;

  protected:
    void PlayShowAnim(DisplayController* controller, Callback onEnd) override;
    void PlayInLoadingAnim(Callback onEnd) override;
    void PlayHideAnim(Callback onEnd) override;

  private:
    void SetBlock(bool block);

    engine::Ref<engine::GraphicRaycaster> m_GraphicRaycaster;
    engine::Ref<engine::Canvas> m_canvas;
};
