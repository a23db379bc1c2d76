/*
 * Runs an image's colour back and forth by a speed-scaled step per frame. The colour found on the
 * first frame serves as one end, and two flags hold the direction.
 */
#include "GameScene/Battle/UI/flashingControl.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"

HOP_REGISTER(flashingControl)

void flashingControl::Reflect(engine::FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("speed", speed);
    v.Field("endColor", endColor);
}

void flashingControl::OnFirstFrame() {
    _image = Get<engine::Image>();
    // Taken before OnFrame first alters the colour, since startColor is not among the reflected
    // fields.
    if (engine::Image* i = _image.Get())
        startColor = i->color;
}

void flashingControl::OnFrame() {
    engine::Image* i = _image.Get();
    if (!i)
        return;
    const float k = speed * engine::Time::Delta();
    if (isa) {
        i->color = engine::Color::Lerp(i->color, endColor, k);
        if (i->color == endColor) {
            isa = false;
            isb = true;
        }
    }
    if (isb) {
        i->color = engine::Color::Lerp(i->color, startColor, k);
        if (i->color == startColor) {
            isa = true;
            isb = false;
        }
    }
}
