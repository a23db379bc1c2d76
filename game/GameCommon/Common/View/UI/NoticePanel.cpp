/*
 * Runs a reusable message box. Init stores the callbacks, fills in the texts, picks the button
 * layout and starts the fade-in; a click starts the fade-out if the message closes itself, then
 * runs the stored callback. Opening and closing each pair a fade of the whole panel with a scaling
 * of the content root, and the end of the closing deactivates the content and the backdrop. The
 * content root is needed for both animations: without it they stop early.
 */
#include "GameCommon/Common/View/UI/NoticePanel.h"

#include "GameCommon/Anim/TransformAnim.h"
#include "GameCommon/Anim/UIAnim.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace engine;

HOP_REGISTER(NoticePanel)

void NoticePanel::Reflect(FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("titleText", titleText);
    v.Field("contentText", contentText);
    v.Field("btnLeftText", btnLeftText);
    v.Field("btnRightText", btnRightText);
    v.Field("icon", icon);
    v.Field("largenCurve", largenCurve);
    v.Field("smallenCurve", smallenCurve);
    v.Field("doubleBtnGo", doubleBtnGo);
    v.Field("singleBtnGo", singleBtnGo);
    v.Field("m_TransformAnim", m_TransformAnim);
    v.Field("m_WidgetsParent", m_WidgetsParent);
    v.Field("useDefaultUICanvas", useDefaultUICanvas);
}

Transform* NoticePanel::widgetsParent() const {
    SceneObject* o = m_WidgetsParent.Get();
    return o ? &o->GetTransform() : nullptr;
}

void NoticePanel::OnCreate() {
    // With the flag off, the base class set-up is skipped as well, here and in OnFirstFrame.
    if (!useDefaultUICanvas)
        return;
    UICommon::OnCreate();
    if (Canvas* c = m_Canvas.Get())
        c->SetRenderMode(CanvasRenderMode::ScreenSpaceOverlay);
    if (!m_TransformAnim) {
        m_TransformAnim = Get<TransformAnim>();
        if (!m_TransformAnim)
            m_TransformAnim = Owner()->Add<TransformAnim>();
    }
    // The content starts at scale zero and inactive, so the first opening has something to grow
    // from and nothing shows before it.
    if (Transform* w = widgetsParent()) {
        w->SetLocalScale({0, 0, 0});
        w->Owner().SetActive(false);
    }
    if (SceneObject* b = m_BlackBG.Get())
        b->SetActive(false);
}

void NoticePanel::OnFirstFrame() {
    if (!useDefaultUICanvas)
        return;
    UICommon::OnFirstFrame();
    UIAnim::GetImgTxtAlpha(rectTransform(), imgAlphas, txtAlphas, rawAlphas);
}

// Replaces both callbacks, so any added by AddOnClickCallBack for an earlier message are gone; add
// further ones after this call.
void NoticePanel::Init(const NoticePanelData& data) {
    m_SelfClose = data.selfClose;
    m_OnConfirm = data.onConfirm;
    m_OnCancel = data.onCancel;
    if (Text* t = titleText.Get())
        t->text = data.title;
    if (Text* t = contentText.Get())
        t->text = data.content;
    if (Text* t = btnRightText.Get())
        t->text = data.btnRightTxt;
    if (Image* i = icon.Get()) {
        // Without a sprite the icon's parent is hidden, not just the image, so no empty frame
        // remains.
        if (!data.iconSpr) {
            if (SceneObject* frame = i->Owner()->Parent())
                frame->SetActive(false);
        } else {
            i->sprite = data.iconSpr;
        }
    }
    // An empty left label selects the one-button layout.
    const bool two = !data.btnLeftTxt.empty();
    if (two)
        if (Text* t = btnLeftText.Get())
            t->text = data.btnLeftTxt;
    if (SceneObject* d = doubleBtnGo.Get())
        d->SetActive(two);
    if (SceneObject* s = singleBtnGo.Get())
        s->SetActive(!two);
    FadeInAnim();
}

// Adds to the callbacks given to Init instead of replacing them. If confirm already runs A and B
// is added, a click runs A, then B; an empty argument leaves the current callback as it is.
void NoticePanel::AddOnClickCallBack(Callback onConfirm, Callback onCancel) {
    auto chain = [](Callback& current, Callback added) {
        if (!added)
            return;
        if (!current) {
            current = std::move(added);
            return;
        }
        // The old callback is copied into the new one before the assignment overwrites it.
        current = [first = current, then = std::move(added)] {
            first();
            then();
        };
    };
    chain(m_OnConfirm, std::move(onConfirm));
    chain(m_OnCancel, std::move(onCancel));
}

void NoticePanel::OnClickConfirm() {
    if (m_SelfClose)
        FadeOut();
    // Runs a local copy, because the callback may itself call Init and so replace m_OnConfirm
    // while it is still running.
    if (Callback c = m_OnConfirm)
        c();
}

void NoticePanel::OnClickCancel() {
    if (m_SelfClose)
        FadeOut();
    if (Callback c = m_OnCancel)
        c();
}

void NoticePanel::FadeInAnim() {
    m_IsShowing = true;
    TakeTaps(true);
    Transform* w = widgetsParent();
    if (!w)
        return;
    w->Owner().SetActive(true);
    if (SceneObject* b = m_BlackBG.Get())
        b->SetActive(true);
    UIAnim* anim = EnsureUIAnim();
    anim->curve = fadeInCurve;
    // The animation may finish after the panel is gone, so its callback checks a Ref.
    Ref<NoticePanel> self(this);
    anim->UIAlpha(
        rectTransform(), imgAlphas, txtAlphas, rawAlphas, fadeInTime,
        [self] {
            if (NoticePanel* s = self.Get())
                s->OnFadeInAimEnd();
        },
        UIAnim::EaseType::Curve);
    if (TransformAnim* t = m_TransformAnim.Get()) {
        t->SetCurve(largenCurve);
        t->ScaleTo(w, {1, 1, 1}, fadeInTime, nullptr, true);
    }
}

void NoticePanel::FadeOut() {
    UICommon::FadeOut();
    // Cleared when the closing starts, so isShowing is already false while the panel is still
    // fading.
    m_IsShowing = false;
    Transform* w = widgetsParent();
    if (!w)
        return;
    Ref<NoticePanel> self(this);
    if (TransformAnim* t = m_TransformAnim.Get()) {
        t->SetCurve(smallenCurve);
        t->ScaleTo(
            w, {0, 0, 0}, fadeOutTime,
            [self] {
                if (NoticePanel* s = self.Get())
                    s->OnFadeOutAimEnd();
            },
            true);
    }
    // Times the ending separately as well, so it also comes when there is no TransformAnim. If
    // both run, the second only deactivates the same two objects again.
    Invoke(fadeOutTime, [this] { OnFadeOutAimEnd(); });
}

void NoticePanel::OnFadeOutAimEnd() {
    if (Transform* w = widgetsParent())
        w->Owner().SetActive(false);
    if (SceneObject* b = m_BlackBG.Get())
        b->SetActive(false);
}

// Drops the callbacks so that whatever they captured is released.
void NoticePanel::OnDestroyed() {
    m_OnConfirm = nullptr;
    m_OnCancel = nullptr;
}
