/*
 * Blocks input during a switch by enabling the raycaster and the hit targets in the show phase,
 * and releases both when the fade of the hide phase ends. The show and in-loading phases have no
 * animation and call onEnd before they return. Only the hide phase takes time, through UIAnim.
 */
#include "GameCommon/Common/View/UI/MainSceneUIChangeAnim.h"

#include "GameCommon/Anim/UIAnim.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectTransform.h"

HOP_REGISTER(MainSceneUIChangeAnim)

void MainSceneUIChangeAnim::Reflect(engine::FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("uiAnim", uiAnim);
    v.Field("sortingOrder", sortingOrder);
    v.Field("fadeInTime", fadeInTime);
    v.Field("fadeOutTime", fadeOutTime);
}

void MainSceneUIChangeAnim::OnCreate() {
    m_GraphicRaycaster = Get<engine::GraphicRaycaster>();
    m_canvas = Get<engine::Canvas>();
    // A UIAnim set through the reflected field is kept; otherwise one is found on this object or
    // added to it.
    if (!uiAnim) {
        uiAnim = Get<UIAnim>();
        if (!uiAnim)
            uiAnim = Owner()->Add<UIAnim>();
    }
}

void MainSceneUIChangeAnim::PlayShowAnim(DisplayController*, Callback onEnd) {
    if (auto* r = m_GraphicRaycaster.Get())
        r->SetEnabled(true);
    // The hide phase turned the cover's hit targets off; without turning them on again the cover would
    // block nothing during the next switch.
    SetBlock(true);
    // Called only after blocking is on, so the work that onEnd starts is already covered.
    if (onEnd)
        onEnd();
}

void MainSceneUIChangeAnim::PlayInLoadingAnim(Callback onEnd) {
    if (onEnd)
        onEnd();
}

void MainSceneUIChangeAnim::PlayHideAnim(Callback onEnd) {
    Hide(std::move(onEnd));
}

void MainSceneUIChangeAnim::Hide(Callback onFinished) {
    // The order is applied at the start of each hide, so a changed sortingOrder takes effect at
    // the next one.
    if (engine::Canvas* c = m_canvas.Get())
        c->SetSortingOrder(sortingOrder);
    if (!m_GraphicRaycaster)
        m_GraphicRaycaster = Get<engine::GraphicRaycaster>();
    engine::Ref<MainSceneUIChangeAnim> self(this);
    UIAnim* anim = uiAnim.Get();
    // onFinished runs while input is still blocked, and the block is lifted after it. The callback
    // may destroy this component, so self is looked up only once it has returned.
    Callback end = [self, onFinished] {
        if (onFinished)
            onFinished();
        if (MainSceneUIChangeAnim* s = self.Get()) {
            if (auto* r = s->m_GraphicRaycaster.Get())
                r->SetEnabled(false);
            s->SetBlock(false);
        }
    };
    // Without a UIAnim the end runs at once, so the caller still hears of it and input is
    // released.
    if (anim)
        anim->UIAlpha(Get<engine::RectTransform>(), 0, fadeOutTime, std::move(end));
    else
        end();
}

void MainSceneUIChangeAnim::SetBlock(bool block) {
    SetRaycastTargets(block);
}
