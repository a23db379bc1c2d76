/*
 * Compares both parts with the toggle's state on the first frame and after later ones, so no
 * change event is needed; SetActive is called just when a part's state differs.
 */
#include "GameCommon/Common/View/UI/ToggleSwitch.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Toggle.h"

HOP_REGISTER(ToggleSwitch)

void ToggleSwitch::Reflect(engine::FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("onPart", onPart);
    v.Field("offPart", offPart);
}

void ToggleSwitch::Show() {
    engine::Toggle* t = Get<engine::Toggle>();
    if (!t)
        return;
    if (engine::SceneObject* on = onPart.Get(); on && on->ActiveSelf() != t->IsOn())
        on->SetActive(t->IsOn());
    if (engine::SceneObject* off = offPart.Get(); off && off->ActiveSelf() == t->IsOn())
        off->SetActive(!t->IsOn());
}
