#pragma once
// A figure of cubes: replaces its layer-8 cubes by small cube clones that the segment's tracker counts.
#include <vector>

#include "GameCommon/Common/Resource/TemplateObject.h"
#include "engine/core/Component.h"

class CollisiondetectionControl;

class RocketControl : public engine::Component {
    HOP_COMPONENT(RocketControl, engine::Component)
  public:
    TemplateObject cubePre;
    std::vector<engine::Ref<engine::SceneObject>> cubes;
    engine::Ref<CollisiondetectionControl> _collisionde;

    void OnFirstFrame() override;
    void Reflect(engine::FieldVisitor& v) override;
};
