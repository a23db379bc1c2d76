/*
 * Shifts the colour of a text component toward a target by a speed-scaled step per frame. Two
 * flags pick the target, and reaching it exactly swaps them.
 */
#include "GameScene/Battle/UI/TouchSanControl.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"

HOP_REGISTER(TouchSanControl)

void TouchSanControl::Reflect(engine::FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("speed", speed);
    v.Field("endColor", endColor);
    v.Field("startColor", startColor);
}

void TouchSanControl::OnFirstFrame() {
    _text = Get<engine::Text>();
}

void TouchSanControl::OnFrame() {
    engine::Text* t = _text.Get();
    if (!t)
        return;
    const float k = speed * engine::Time::Delta();
    if (isa) {
        t->color = engine::Color::Lerp(t->color, endColor, k);
        if (t->color == endColor) {
            isa = false;
            isb = true;
        }
    }
    // Not an else: the frame that reaches endColor already takes its first step back here.
    if (isb) {
        t->color = engine::Color::Lerp(t->color, startColor, k);
        if (t->color == startColor) {
            isa = true;
            isb = false;
        }
    }
}
