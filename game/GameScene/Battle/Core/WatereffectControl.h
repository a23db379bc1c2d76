/*
 * Declares a trigger component with one effect template for both directions; it keeps no record of
 * whether the ball is inside.
 */
#pragma once
// Splashes when the ball enters or leaves water.
#include "GameCommon/Common/Resource/TemplateObject.h"
#include "engine/core/Component.h"

class WatereffectControl : public engine::Component {
    HOP_COMPONENT(WatereffectControl, engine::Component)
  public:
    TemplateObject water_effect;
    void OnTriggerEntered(engine::Collider& other) override;
    void OnTriggerLeft(engine::Collider& other) override;
    void Reflect(engine::FieldVisitor& v) override;
};
