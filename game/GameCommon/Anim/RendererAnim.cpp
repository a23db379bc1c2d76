/*
 * Turns each kind of colour target into a setter and a getter and hands both, with the clamped
 * colour blend, to PlayAnim of the base class, which returns the routine's id. The lambdas hold
 * handles that can go empty, so each call looks its target up again and skips it once it is gone.
 */
#include "GameCommon/Anim/RendererAnim.h"

using namespace engine;

HOP_REGISTER(RendererAnim)

RoutineId RendererAnim::ColorAnim(Renderer* renderer, int propertyID, Color targetColor, float time,
                                  Callback onEnd, bool ensureCallback) {
    Ref<Renderer> target(renderer);
    // The material is fetched on each write, so one swapped in during the tween receives the later
    // colours.
    auto set = [target, propertyID](Color c) {
        if (Renderer* r = target.Get())
            if (auto m = r->GetMaterial())
                m->SetColor(propertyID, c);
    };
    // White covers a lost renderer, a missing material and a material without the property.
    auto get = [target, propertyID]() {
        if (Renderer* r = target.Get())
            if (auto m = r->GetMaterial(); m && m->HasProperty(propertyID))
                return m->GetColor(propertyID);
        return Color::White();
    };
    return PlayAnim<Color>(targetColor, time, ColorLerpFunc, set, get, std::move(onEnd), ensureCallback);
}

RoutineId RendererAnim::ColorAnim(const std::shared_ptr<Material>& material, int propertyID,
                                  Color targetColor, float time, Callback onEnd, bool ensureCallback) {
    // The tween does not keep the material alive.
    std::weak_ptr<Material> target = material;
    auto set = [target, propertyID](Color c) {
        if (auto m = target.lock())
            m->SetColor(propertyID, c);
    };
    auto get = [target, propertyID]() {
        auto m = target.lock();
        return m && m->HasProperty(propertyID) ? m->GetColor(propertyID) : Color::White();
    };
    return PlayAnim<Color>(targetColor, time, ColorLerpFunc, set, get, std::move(onEnd), ensureCallback);
}

RoutineId RendererAnim::ColorAnim(SetValueAction<Color> setColorFunc, GetValueFunc<Color> getColorFunc,
                                  Color targetColor, float time, Callback onEnd, bool ensureCallback) {
    // An empty setter drops the writes, and an empty getter reads white.
    auto set = [setColorFunc](Color c) {
        if (setColorFunc)
            setColorFunc(c);
    };
    auto get = [getColorFunc]() { return getColorFunc ? getColorFunc() : Color::White(); };
    return PlayAnim<Color>(targetColor, time, ColorLerpFunc, set, get, std::move(onEnd), ensureCallback);
}
