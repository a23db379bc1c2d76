/*
 * Copies the source's text and scaled alpha to the label on the same object, at creation and after
 * each frame.
 */
#include "GameCommon/Common/View/UI/LabelShadow.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"

HOP_REGISTER(LabelShadow)

void LabelShadow::Reflect(engine::FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("source", source);
    v.Field("shadowAlpha", shadowAlpha);
}

void LabelShadow::OnCreate() {
    // A negative shadowAlpha means not set: the label's own alpha is taken before Follow
    // overwrites it.
    if (engine::Text* own = Get<engine::Text>(); own && shadowAlpha < 0)
        shadowAlpha = own->color.a;
    Follow();
}

void LabelShadow::Follow() {
    engine::Text* own = Get<engine::Text>();
    engine::Text* src = source.Get();
    if (!own || !src)
        return;
    if (own->text != src->text)
        own->text = src->text;
    // A shadowAlpha of 0.5 under a source at 0.4 gives 0.2.
    own->color.a = shadowAlpha * src->color.a;
}
