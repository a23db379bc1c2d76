/*
 * Turns the object in place once per frame.
 */
#include "GameCommon/Anim/SelfRotate.h"

#include "engine/core/SceneObject.h"

using namespace engine;

HOP_REGISTER(SelfRotate)

void SelfRotate::OnFrame() {
    Transform& t = GetTransform();
    // RotateAround gets a world axis, so an axis in the object's own frame is converted first.
    const Vec3 worldAxis = worldRotate ? axis : t.TransformDirection(axis.Normalized());
    t.RotateAround(t.Position(), worldAxis, speed);
}

void SelfRotate::Reflect(FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("speed", speed);
    v.Field("axis", axis);
    v.Field("angle", angle);
    v.Field("worldRotate", worldRotate);
}
