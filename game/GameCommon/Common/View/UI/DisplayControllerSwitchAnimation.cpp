/*
 * Wraps each phase of a switch animation: a ToPlay method raises the phase's flag, calls the
 * derived class's Play method and hands it an end callback that lowers the flag and then calls the
 * caller's onEnd. A derived class must therefore call the callback it receives, or the flag stays
 * set and the caller never hears of the end.
 */
#include "GameCommon/Common/View/UI/DisplayControllerSwitchAnimation.h"

#include "GameCommon/Common/DisplayController/DisplayController.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

HOP_REGISTER(DisplayControllerSwitchAnimation)

DisplayController* DisplayControllerSwitchAnimation::curDisplayController() const {
    return m_CurDisplayController.Get();
}

void DisplayControllerSwitchAnimation::ToPlayShowAnim(DisplayController* controller, Callback onEnd) {
    m_CurDisplayController = controller;
    // Set before PlayShowAnim, because an animation may call its end callback at once, and the
    // flag must then finish as false.
    inShowing = true;
    engine::Ref<DisplayControllerSwitchAnimation> self(this);
    PlayShowAnim(controller, [self, onEnd] {
        // The animation can end after this component is gone, so the flag is reached through the
        // Ref, while onEnd runs either way. The flag is lowered first, so onEnd already sees the
        // phase as over.
        if (auto* s = self.Get())
            s->inShowing = false;
        if (onEnd)
            onEnd();
    });
}

void DisplayControllerSwitchAnimation::ToPlayInLoadingAnim(Callback onEnd) {
    inLoading = true;
    engine::Ref<DisplayControllerSwitchAnimation> self(this);
    PlayInLoadingAnim([self, onEnd] {
        if (auto* s = self.Get())
            s->inLoading = false;
        if (onEnd)
            onEnd();
    });
}

void DisplayControllerSwitchAnimation::ToPlayHideAnim(Callback onEnd) {
    inHiding = true;
    engine::Ref<DisplayControllerSwitchAnimation> self(this);
    PlayHideAnim([self, onEnd] {
        if (auto* s = self.Get())
            s->inHiding = false;
        if (onEnd)
            onEnd();
    });
}

void DisplayControllerSwitchAnimation::SetRaycastTargets(bool block) {
    if (!Alive())
        return;
    for (engine::Image* i : Owner()->GetAllInDescendants<engine::Image>(false))
        i->raycastTarget = block;
    for (engine::Text* t : Owner()->GetAllInDescendants<engine::Text>(false))
        t->raycastTarget = block;
}
