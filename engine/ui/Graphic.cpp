/*
 * Ties a drawable element to its rectangle: creation adds a RectTransform when the object has
 * none, and the canvas is then looked up through that rectangle, giving null without one.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

HOP_REGISTER(Graphic)

RectTransform* Graphic::GetRectTransform() const {
    return Owner()->GetExact<RectTransform>();
}

Canvas* Graphic::GetCanvas() const {
    RectTransform* rt = GetRectTransform();
    return rt ? rt->RootCanvas() : nullptr;
}

void Graphic::OnCreate() {
    if (!Owner()->GetExact<RectTransform>())
        Owner()->Add<RectTransform>();
}

void Graphic::Reflect(FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("color", color);
    v.Field("raycastTarget", raycastTarget);
}

} // namespace engine
