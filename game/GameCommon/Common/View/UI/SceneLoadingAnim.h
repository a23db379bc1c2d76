#pragma once
// The full-screen loading cover of the root stack: the show phase fades it in to opaque and makes it swallow
// input, the in-loading phase runs the loading slider (or waits), the hide phase fades it out and lets input
// through again. The `parent` part is shown only between show and hide.
#include <string>

#include "GameCommon/Common/View/UI/DisplayControllerSwitchAnimation.h"
#include "engine/math/Curve.h"

namespace engine {
class Canvas;
class GraphicRaycaster;
class Text;
} // namespace engine
class UIAnim;
class SliderAnim;

class SceneLoadingAnim : public DisplayControllerSwitchAnimation {
    HOP_COMPONENT(SceneLoadingAnim, DisplayControllerSwitchAnimation)
  public:
    engine::Ref<engine::SceneObject> parent;
    engine::Ref<UIAnim> uiAnim;
    int sortingOrder = 100;
    float fadeInTime = 0.2f;
    float inLoadingTime = 0.2f;
    float fadeOutTime = 0.4f;
    engine::Curve fadeInCurve;
    engine::Curve fadeOutCurve;
    bool useSelfAnim = true;
    bool showText = false;
    engine::Ref<SliderAnim> sliderAnim;
    engine::Ref<engine::Text> inloadingText;
    bool SelfPlaySliderAnim = true;
    float dataInitPercent = 0.4f;
    float timer = 0;
    int m_PointIndex = 0;
    std::string m_PointStrs[4] = {"", ".", "..", "..."};
    int LoadingTextAnimFPS = 6;

    float LoadingTextAnimTimePerFrame() const {
        return LoadingTextAnimFPS == 0 ? 10000.f : 1.f / static_cast<float>(LoadingTextAnimFPS);
    }

    void PlayAnim(Callback onFinished);
    void Hide(Callback onFinished);
    void OnDataProgress(float progress);

    void OnCreate() override;
    void OnDestroyed() override { m_InLoadingEnd = nullptr; }
    void Reflect(engine::FieldVisitor& v) override;

  protected:
    void PlayShowAnim(DisplayController* controller, Callback onEnd) override;
    void PlayInLoadingAnim(Callback onEnd) override;
    void PlayHideAnim(Callback onEnd) override;

  private:
    void OnInLoadingEnd();
    void SetBlock(bool block);
    void TakeRaycaster();

    engine::Ref<engine::GraphicRaycaster> m_GraphicRaycaster;
    engine::Ref<engine::Canvas> m_canvas;
    Callback m_InLoadingEnd;
};
