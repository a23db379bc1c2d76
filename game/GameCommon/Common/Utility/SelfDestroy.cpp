/*
 * Adds each frame's delta to a timer and, once the sum reaches lifeTime, asks the scene to destroy
 * the owner.
 */
#include "GameCommon/Common/Utility/SelfDestroy.h"

#include "engine/core/Scene.h"

using namespace engine;

HOP_REGISTER(SelfDestroy)

void SelfDestroy::OnFrame() {
    timer += Time::Delta();
    if (timer >= lifeTime)
        GetScene().Destroy(Owner());
}

void SelfDestroy::Reflect(FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("lifeTime", lifeTime);
}
