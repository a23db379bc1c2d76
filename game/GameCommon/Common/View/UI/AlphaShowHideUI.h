#pragma once
// A widget that fades in to the alphas its elements had when it was created, and fades out to transparent.
#include <vector>

#include "GameCommon/Common/View/UI/ShowHideUI.h"

class UIAnim;

class AlphaShowHideUI : public ShowHideUI {
    HOP_COMPONENT(AlphaShowHideUI, ShowHideUI)
  public:
    // Sets the alpha of every image, text label and raw image under the widget at once.
    void SetAlpha(float alpha);
    void OnCreate() override;

  protected:
    void _Show(Callback onEnd) override;
    void _Hide(Callback onEnd) override;
    UIAnim* EnsureUIAnim();
    engine::Ref<UIAnim> m_UIAnim;

  private:
    std::vector<float> imgAlphas, txtAlphas, rawAlphas;
};
