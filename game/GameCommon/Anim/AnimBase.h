#pragma once
// Base of the tween components: moves a value from its current state to a target over a time along m_Curve,
// writing it through a setter once per frame from a frame routine, and calls back at the end. An ensured
// callback goes to a scheduler on the component's own scene object and comes after the time in real time,
// even when the tween is stopped; a plain end callback comes in the frame after the last write, or never
// when the tween is stopped.
#include <functional>
#include <limits>

#include "GameCommon/Anim/DelayAction.h"
#include "GameCommon/Common/Utility/Callback.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/math/Curve.h"

class AnimBase : public engine::Component {
    HOP_COMPONENT(AnimBase, engine::Component)
  public:
    template <class T> using LerpFunc = std::function<T(T from, T to, float weight)>;
    template <class T> using SetValueAction = std::function<void(T)>;
    template <class T> using GetValueFunc = std::function<T()>;

    void SetCurve(engine::Curve _curve) { m_Curve = std::move(_curve); }
    const engine::Curve& GetCurve() const { return m_Curve; }

    // The scheduler for ensured callbacks, added to this component's scene object on first need.
    DelayAction* delayAction();

    // Stops every tween of this component; values stay where the last step put them and no end callback runs.
    void StopAllAnim();

    void OnDestroyed() override { StopAllAnim(); }
    void Reflect(engine::FieldVisitor& v) override;

  protected:
    template <class T>
    engine::RoutineId PlayAnim(T targetValue, float time, LerpFunc<T> lerpFunc,
                               SetValueAction<T> setCurValueAction, GetValueFunc<T> getCurValueFunc,
                               Callback callback, bool ensureCallback);

    engine::Curve m_Curve;

  private:
    template <class T>
    static engine::Routine AnimRoutine(engine::Ref<AnimBase> owner, T targetValue, float time,
                                       LerpFunc<T> lerpFunc, SetValueAction<T> setCurValueAction,
                                       GetValueFunc<T> getCurValueFunc, Callback onEnd);

    engine::Ref<DelayAction> m_DelayAction;
};

template <class T>
engine::RoutineId AnimBase::PlayAnim(T targetValue, float time, LerpFunc<T> lerpFunc,
                                     SetValueAction<T> setCurValueAction, GetValueFunc<T> getCurValueFunc,
                                     Callback callback, bool ensureCallback) {
    if (!Owner()->ActiveInHierarchy())
        return {};
    Callback onEnd;
    if (ensureCallback) {
        if (DelayAction* d = delayAction())
            d->DelayDoAction(time, std::move(callback));
    } else {
        onEnd = std::move(callback);
    }
    return StartRoutine(AnimRoutine<T>(engine::Ref<AnimBase>(this), std::move(targetValue), time,
                                       std::move(lerpFunc), std::move(setCurValueAction),
                                       std::move(getCurValueFunc), std::move(onEnd)));
}

template <class T>
engine::Routine AnimBase::AnimRoutine(engine::Ref<AnimBase> owner, T targetValue, float time,
                                      LerpFunc<T> lerpFunc, SetValueAction<T> setCurValueAction,
                                      GetValueFunc<T> getCurValueFunc, Callback onEnd) {
    if (!setCurValueAction || !getCurValueFunc || !lerpFunc)
        co_return;
    float timer = 0;
    const T originalValue = getCurValueFunc();
    while (true) {
        if (!(timer <= time)) {
            if (onEnd)
                onEnd();
            co_return;
        }
        AnimBase* self = owner.Get();
        if (!self)
            co_return;
        timer += engine::Time::Delta();
        // A zero duration is at its end at once (also while no time passes).
        const float t = time > 0 ? timer / time : std::numeric_limits<float>::infinity();
        setCurValueAction(lerpFunc(originalValue, targetValue, self->m_Curve.Evaluate(t)));
        co_await engine::NextFrame{};
    }
}
