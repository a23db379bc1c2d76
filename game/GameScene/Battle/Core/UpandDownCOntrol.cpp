/*
 * The object moves between its first-frame position and a point one unit above it, with isup and
 * isdown choosing the direction. Each leg takes about 1 / 0.55 = 1.8 seconds.
 */
#include "GameScene/Battle/Core/UpandDownCOntrol.h"

#include "engine/core/Transform.h"

#include "engine/core/Time.h"

HOP_REGISTER(UpandDownCOntrol)

namespace {
engine::Vec3 MoveTowards(engine::Vec3 from, engine::Vec3 to, float maxStep) {
    engine::Vec3 d = to - from;
    float len = d.Magnitude();
    // Returning the target itself, without arithmetic, is what lets OnFrame test arrival with
    // exact equality; it also avoids dividing by a zero length.
    if (len <= maxStep || len == 0)
        return to;
    return from + d * (maxStep / len);
}
} // namespace

void UpandDownCOntrol::Reflect(engine::FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("isup", isup);
    v.Field("isdown", isdown);
}

void UpandDownCOntrol::OnFirstFrame() {
    downpos = GetTransform().Position();
    uppos = downpos + engine::Vec3(0, 1, 0);
}

void UpandDownCOntrol::OnFrame() {
    const float step = kSpeed * engine::Time::Delta();
    if (isup) {
        GetTransform().SetPosition(MoveTowards(GetTransform().Position(), uppos, step));
        if (GetTransform().Position() == uppos) {
            isdown = true;
            isup = false;
        }
    }
    // This is not an else: the frame that reaches the top already takes its first step down.
    if (isdown) {
        GetTransform().SetPosition(MoveTowards(GetTransform().Position(), downpos, step));
        if (GetTransform().Position() == downpos) {
            isdown = false;
            isup = true;
        }
    }
}
