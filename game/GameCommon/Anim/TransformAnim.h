#pragma once
// Tweens of a transform: position (local or world), rotation as Euler angles in degrees (local or world)
// and local scale. Every setter skips a transform that no longer exists; getters then read a neutral value.
#include "GameCommon/Anim/AnimBase.h"
#include "engine/core/Transform.h"

class TransformAnim : public AnimBase {
    HOP_COMPONENT(TransformAnim, AnimBase)
  public:
    engine::RoutineId MoveTo(engine::Transform* trans, engine::Vec3 targetPosition, float time,
                             Callback onEnd, bool localPos, bool ensureCallback);
    // World position, with an ensured callback.
    engine::RoutineId MoveTo(engine::Transform* trans, engine::Vec3 targetPosition, float time,
                             Callback onEnd = {});
    // The angles are interpolated one by one, so the turn does not take the shorter way.
    engine::RoutineId RotateTo(engine::Transform* trans, engine::Vec3 targetRotation, float time,
                               Callback onEnd, bool ensureCallback, bool localRot);
    engine::RoutineId ScaleTo(engine::Transform* trans, engine::Vec3 targetScale, float time, Callback onEnd,
                              bool ensureCallback);

  private:
    static engine::Vec3 LerpFunc(engine::Vec3 a, engine::Vec3 b, float value) { return a + (b - a) * value; }
};
