/*
 * Supplies the tween base with its scheduler, a common stop for its routines and reflection of its
 * curve.
 */
#include "GameCommon/Anim/AnimBase.h"

#include "engine/core/SceneObject.h"

HOP_REGISTER(AnimBase)

DelayAction* AnimBase::delayAction() {
    // If the earlier scheduler has been destroyed, a new one is added.
    if (!m_DelayAction)
        m_DelayAction = Owner()->Add<DelayAction>();
    return m_DelayAction.Get();
}

void AnimBase::StopAllAnim() {
    StopAllRoutines();
}

void AnimBase::Reflect(engine::FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("m_Curve", m_Curve);
}
