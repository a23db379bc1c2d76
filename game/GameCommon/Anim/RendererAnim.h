#pragma once
// Tweens of a colour property: on a renderer's own material copy, on a given material, or through a
// caller's setter and getter. A renderer or material that is gone is skipped; the getter then reads white.
#include <memory>

#include "GameCommon/Anim/AnimBase.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

class RendererAnim : public AnimBase {
    HOP_COMPONENT(RendererAnim, AnimBase)
  public:
    engine::RoutineId ColorAnim(engine::Renderer* renderer, int propertyID, engine::Color targetColor,
                                float time, Callback onEnd, bool ensureCallback);
    engine::RoutineId ColorAnim(const std::shared_ptr<engine::Material>& material, int propertyID,
                                engine::Color targetColor, float time, Callback onEnd, bool ensureCallback);
    engine::RoutineId ColorAnim(SetValueAction<engine::Color> setColorFunc,
                                GetValueFunc<engine::Color> getColorFunc, engine::Color targetColor,
                                float time, Callback onEnd, bool ensureCallback);
    void StopAnim() { StopAllAnim(); }

  private:
    static engine::Color ColorLerpFunc(engine::Color a, engine::Color b, float value) {
        return a + (b - a) * engine::Clamp01(value);
    }
};
