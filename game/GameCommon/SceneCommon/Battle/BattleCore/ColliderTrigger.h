#pragma once
// Forwards the contact notifications of its own scene object to stored callbacks, so that another entity
// can listen to contacts on this object.
#include "GameCommon/Common/Utility/Callback.h"
#include "engine/core/Component.h"

class ColliderTrigger : public engine::Component {
    HOP_COMPONENT(ColliderTrigger, engine::Component)
  public:
    Callback1<engine::Collider*> onTriggerEnter;
    Callback1<engine::Collider*> onTriggerExit;
    Callback1<engine::Collider*> oCollisionEnter;
    Callback1<engine::Collider*> oCollisionStay;
    Callback1<engine::Collider*> oCollisionExit;

    void OnTriggerEntered(engine::Collider& other) override;
    void OnTriggerLeft(engine::Collider& other) override;
    void OnCollisionEntered(const engine::Contact& contact) override;
    void OnCollisionTouching(const engine::Contact& contact) override;
    void OnCollisionLeft(const engine::Contact& contact) override;
};
