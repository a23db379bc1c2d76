/*
 * Fades a widget's images and texts through a UIAnim on the same object, which is added if there
 * is none. The alphas recorded at creation are the targets of each later show, while hiding fades
 * towards 0.
 */
#include "GameCommon/Common/View/UI/AlphaShowHideUI.h"

#include "GameCommon/Anim/UIAnim.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

HOP_REGISTER(AlphaShowHideUI)

UIAnim* AlphaShowHideUI::EnsureUIAnim() {
    if (!m_UIAnim) {
        m_UIAnim = Get<UIAnim>();
        if (!m_UIAnim)
            m_UIAnim = Owner()->Add<UIAnim>();
    }
    return m_UIAnim.Get();
}

void AlphaShowHideUI::OnCreate() {
    EnsureUIAnim();
    // Must run before the first _Show, which sets the live alphas to 0; recorded after that, the
    // targets would be 0 too.
    UIAnim::GetImgTxtAlpha(Owner()->GetExact<engine::RectTransform>(), imgAlphas, txtAlphas, rawAlphas);
}

void AlphaShowHideUI::SetAlpha(float alpha) {
    UIAnim::SetImgTxtAlpha(Owner()->GetExact<engine::RectTransform>(), alpha);
}

void AlphaShowHideUI::_Show(Callback onEnd) {
    UIAnim* anim = EnsureUIAnim();
    auto* rt = Owner()->GetExact<engine::RectTransform>();
    // Starts from transparent, whatever alpha an earlier fade left behind.
    UIAnim::SetImgTxtAlpha(rt, 0);
    if (Owner()->ActiveInHierarchy())
        anim->UIAlpha(rt, imgAlphas, txtAlphas, rawAlphas, showAnimTime, std::move(onEnd),
                      UIAnim::EaseType::Curve);
}

void AlphaShowHideUI::_Hide(Callback onEnd) {
    UIAnim* anim = EnsureUIAnim();
    if (Owner()->ActiveInHierarchy())
        anim->UIAlpha(Owner()->GetExact<engine::RectTransform>(), 0, hideAnimTime, std::move(onEnd),
                      UIAnim::EaseType::Curve);
}
