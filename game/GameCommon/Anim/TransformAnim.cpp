/*
 * Builds the setter and getter for each kind of transform tween and passes them to PlayAnim with
 * the plain Vec3 blend. The lambdas hold the owning scene object rather than the transform
 * pointer, and ask for it again on each call, so a tween can outlive its target. LerpFunc does not
 * clamp, so a factor above 1 carries the value past the target.
 */
#include "GameCommon/Anim/TransformAnim.h"

#include "engine/core/SceneObject.h"

using namespace engine;

HOP_REGISTER(TransformAnim)

namespace {
// The transform of a scene object that may be destroyed while the tween runs.
Ref<SceneObject> Target(Transform* trans) {
    // A null transform gives an empty handle: PlayAnim is still called, but nothing is written.
    return trans ? Ref<SceneObject>(&trans->Owner()) : Ref<SceneObject>();
}
} // namespace

RoutineId TransformAnim::MoveTo(Transform* trans, Vec3 targetPosition, float time, Callback onEnd,
                                bool localPos, bool ensureCallback) {
    Ref<SceneObject> target = Target(trans);
    auto set = [target, localPos](Vec3 p) {
        SceneObject* o = target.Get();
        if (!o)
            return;
        if (localPos)
            o->GetTransform().SetLocalPosition(p);
        else
            o->GetTransform().SetPosition(p);
    };
    // Reads in the same space as the setter writes; mixing them would make the object jump under a
    // moved parent.
    auto get = [target, localPos]() {
        SceneObject* o = target.Get();
        if (!o)
            return Vec3::Zero();
        return localPos ? o->GetTransform().LocalPosition() : o->GetTransform().Position();
    };
    return PlayAnim<Vec3>(targetPosition, time, LerpFunc, set, get, std::move(onEnd), ensureCallback);
}

RoutineId TransformAnim::MoveTo(Transform* trans, Vec3 targetPosition, float time, Callback onEnd) {
    return MoveTo(trans, targetPosition, time, std::move(onEnd), false, true);
}

RoutineId TransformAnim::RotateTo(Transform* trans, Vec3 targetRotation, float time, Callback onEnd,
                                  bool ensureCallback, bool localRot) {
    Ref<SceneObject> target = Target(trans);
    // The blend works on angles, and the quaternion is built only on writing. From a read of 350
    // degrees to a target of 10, the halfway value is 180.
    auto set = [target, localRot](Vec3 e) {
        SceneObject* o = target.Get();
        if (!o)
            return;
        if (localRot)
            o->GetTransform().SetLocalRotation(Quat::Euler(e));
        else
            o->GetTransform().SetRotation(Quat::Euler(e));
    };
    auto get = [target, localRot]() {
        SceneObject* o = target.Get();
        if (!o)
            return Vec3::Zero();
        return localRot ? o->GetTransform().LocalEulerAngles() : o->GetTransform().EulerAngles();
    };
    return PlayAnim<Vec3>(targetRotation, time, LerpFunc, set, get, std::move(onEnd), ensureCallback);
}

RoutineId TransformAnim::ScaleTo(Transform* trans, Vec3 targetScale, float time, Callback onEnd,
                                 bool ensureCallback) {
    Ref<SceneObject> target = Target(trans);
    auto set = [target](Vec3 s) {
        if (SceneObject* o = target.Get())
            o->GetTransform().SetLocalScale(s);
    };
    auto get = [target]() {
        SceneObject* o = target.Get();
        // One is the neutral scale, where zero would be a collapsed object.
        return o ? o->GetTransform().LocalScale() : Vec3::One();
    };
    return PlayAnim<Vec3>(targetScale, time, LerpFunc, set, get, std::move(onEnd), ensureCallback);
}
