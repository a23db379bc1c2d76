#pragma once
// The game's one modal message box: a title, a message, an optional icon and one button or two, over a dark
// backdrop that blocks the input below. It opens by fading in while its content grows from nothing, and
// closes by fading out while the content shrinks; the one instance is reused for every message.
#include "GameCommon/Common/View/UI/NoticePanelData.h"
#include "GameCommon/Common/View/UI/UICommon.h"
#include "engine/math/Curve.h"

namespace engine {
class Image;
class Text;
} // namespace engine
class TransformAnim;

class NoticePanel : public UICommon {
    HOP_COMPONENT(NoticePanel, UICommon)
  public:
    engine::Ref<engine::Text> titleText, contentText, btnLeftText, btnRightText;
    engine::Ref<engine::Image> icon;
    engine::Curve largenCurve;
    engine::Curve smallenCurve;
    engine::Ref<engine::SceneObject> doubleBtnGo, singleBtnGo;
    bool useDefaultUICanvas = true;

    bool isShowing() const { return m_IsShowing; }
    engine::Transform* widgetsParent() const;

    void Init(const NoticePanelData& data);
    void AddOnClickCallBack(Callback onConfirm, Callback onCancel);
    void OnClickConfirm();
    void OnClickCancel();

    void FadeInAnim() override;
    void FadeOut() override;
    void OnFadeOutAimEnd() override;

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnDestroyed() override;
    void Reflect(engine::FieldVisitor& v) override;

  protected:
    void GoBackToDisplay() override {}

  private:
    Callback m_OnConfirm, m_OnCancel;
    bool m_SelfClose = true;
    bool m_IsShowing = false;
    engine::Ref<TransformAnim> m_TransformAnim;
    engine::Ref<engine::SceneObject> m_WidgetsParent; // the content root
};
