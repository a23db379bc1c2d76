/*
 * Runs the cover through three phases that each end in a callback handed in by the caller: a fade
 * in through UIAnim, a wait measured by the slider or a timer, and a fade out. PlayShowAnim and
 * PlayHideAnim wrap PlayAnim and Hide and add the switching of the `parent` part. The end callback
 * of the middle phase stays in m_InLoadingEnd, because OnDataProgress hands it to the slider as
 * well; PlayInLoadingAnim therefore has to come before a progress report that completes the load.
 */
#include "GameCommon/Common/View/UI/SceneLoadingAnim.h"

#include "GameCommon/Anim/UIAnim.h"
#include "GameCommon/Common/Utility/GameDebug.h"
#include "GameCommon/Common/View/UI/ImageSheetAnim.h"
#include "GameCommon/Common/View/UI/SliderAnim.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

HOP_REGISTER(SceneLoadingAnim)

namespace {
// Sprite-sheet images fade with the rest: their drawing material takes each new colour.
void SheetAlphaHook(engine::Color c, engine::RectTransform* rt) {
    if (!rt)
        return;
    if (ImageSheetAnim* sheet = rt->Owner()->Get<ImageSheetAnim>())
        if (auto m = sheet->renderMat())
            m->SetColor(c);
}
} // namespace

void SceneLoadingAnim::Reflect(engine::FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("parent", parent);
    v.Field("uiAnim", uiAnim);
    v.Field("sortingOrder", sortingOrder);
    v.Field("fadeInTime", fadeInTime);
    v.Field("inLoadingTime", inLoadingTime);
    v.Field("fadeOutTime", fadeOutTime);
    v.Field("fadeInCurve", fadeInCurve);
    v.Field("fadeOutCurve", fadeOutCurve);
    v.Field("useSelfAnim", useSelfAnim);
    v.Field("showText", showText);
    v.Field("sliderAnim", sliderAnim);
    v.Field("inloadingText", inloadingText);
    v.Field("SelfPlaySliderAnim", SelfPlaySliderAnim);
    v.Field("dataInitPercent", dataInitPercent);
    v.Field("LoadingTextAnimFPS", LoadingTextAnimFPS);
}

// Called at creation and again before both fades, so a raycaster added later is still found; once
// held, it is not looked up again.
void SceneLoadingAnim::TakeRaycaster() {
    if (!m_GraphicRaycaster)
        m_GraphicRaycaster = Get<engine::GraphicRaycaster>();
}

void SceneLoadingAnim::OnCreate() {
    TakeRaycaster();
    m_canvas = Get<engine::Canvas>();
    // A UIAnim named in the template wins, then one already on this object, and a new one is added
    // as the last resort.
    if (useSelfAnim && !uiAnim) {
        uiAnim = Get<UIAnim>();
        if (!uiAnim)
            uiAnim = Owner()->Add<UIAnim>();
    }
    if (engine::SceneObject* p = parent.Get())
        p->SetActive(false);
}

void SceneLoadingAnim::PlayShowAnim(DisplayController*, Callback onEnd) {
    if (engine::SceneObject* p = parent.Get())
        p->SetActive(true);
    PlayAnim(std::move(onEnd));
}

// The alpha is set to 0 before the fade starts, so it runs from clear to opaque whatever an
// earlier fade left behind. Without a self animation onFinished runs inside this call, so the
// caller must be ready for it before PlayAnim returns.
void SceneLoadingAnim::PlayAnim(Callback onFinished) {
    GameDebug::Log("PlayAnim!!");
    if (engine::Canvas* c = m_canvas.Get())
        c->SetSortingOrder(sortingOrder);
    TakeRaycaster();
    if (auto* r = m_GraphicRaycaster.Get())
        r->SetEnabled(true);
    UIAnim* anim = uiAnim.Get();
    if (useSelfAnim && anim) {
        anim->curve = fadeInCurve;
        auto* rt = Get<engine::RectTransform>();
        UIAnim::SetImgTxtAlpha(rt, 0);
        anim->UIAlpha(rt, 1, fadeInTime, std::move(onFinished), UIAnim::EaseType::Curve, SheetAlphaHook);
    } else if (onFinished) {
        onFinished();
    }
    SetBlock(true);
}

void SceneLoadingAnim::PlayInLoadingAnim(Callback onEnd) {
    m_InLoadingEnd = std::move(onEnd);
    SliderAnim* slider = sliderAnim.Get();
    if (!slider || !SelfPlaySliderAnim) {
        Invoke(inLoadingTime, [this] { OnInLoadingEnd(); });
        return;
    }
    slider->Owner()->SetActive(true);
    // Passes a copy, so the member stays set for OnDataProgress.
    slider->PlaySlider(inLoadingTime, m_InLoadingEnd);
}

void SceneLoadingAnim::OnInLoadingEnd() {
    if (m_InLoadingEnd)
        m_InLoadingEnd();
}

void SceneLoadingAnim::PlayHideAnim(Callback onEnd) {
    // The fade can outlive the cover, so the callback holds a Ref and tests it; onEnd runs even
    // when the cover is gone, or the caller would wait forever.
    engine::Ref<SceneLoadingAnim> self(this);
    Hide([self, onEnd] {
        if (SceneLoadingAnim* s = self.Get()) {
            if (engine::SceneObject* p = s->parent.Get())
                p->SetActive(false);
            if (SliderAnim* slider = s->sliderAnim.Get())
                slider->SetSliderValue(0);
        }
        if (onEnd)
            onEnd();
    });
}

void SceneLoadingAnim::Hide(Callback onFinished) {
    if (engine::Canvas* c = m_canvas.Get())
        c->SetSortingOrder(sortingOrder);
    TakeRaycaster();
    if (auto* r = m_GraphicRaycaster.Get())
        r->SetEnabled(false);
    UIAnim* anim = uiAnim.Get();
    if (useSelfAnim && anim) {
        anim->curve = fadeOutCurve;
        anim->UIAlpha(Get<engine::RectTransform>(), 0, fadeOutTime, std::move(onFinished),
                      UIAnim::EaseType::Curve, SheetAlphaHook);
    } else if (onFinished) {
        onFinished();
    }
    SetBlock(false);
}

// Loading fills the first dataInitPercent of the bar: at 0.4, a progress of 0.5 shows 0.2. At 1
// the bar stands at 0.4 and the slider runs the rest of the way over inLoadingTime.
void SceneLoadingAnim::OnDataProgress(float progress) {
    GameDebug::Log("OnDataProgress:" + std::to_string(progress));
    SliderAnim* slider = sliderAnim.Get();
    if (!slider)
        return;
    slider->SetSliderValue(dataInitPercent * progress);
    if (progress >= 1)
        slider->PlaySlider(inLoadingTime, m_InLoadingEnd);
}

void SceneLoadingAnim::SetBlock(bool block) {
    SetRaycastTargets(block);
}
