#pragma once
// Forwards trigger entries on its own scene object to a stored callback; collisions are ignored.
#include "GameCommon/Common/Utility/Callback.h"
#include "engine/core/Component.h"

class TriggerColider : public engine::Component {
    HOP_COMPONENT(TriggerColider, engine::Component)
  public:
    Callback1<engine::Collider*> onTriggerEnter;
    void OnTriggerEntered(engine::Collider& other) override {
        if (onTriggerEnter)
            onTriggerEnter(&other);
    }
};
