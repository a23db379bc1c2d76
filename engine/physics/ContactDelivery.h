#pragma once
// Delivery of the physics world's notifications: the contact and trigger events of a step, sent to the live
// components of both sides once the pairs are settled, and the world changes that handlers ask for, held
// until delivery ends. Used by the physics world's parts alone.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/physics/Contact.h"
#include "engine/physics/PhysicsRecords.h"

namespace engine {

struct ContactEvent {
    enum Kind : uint8_t { TriggerEntered, TriggerLeft, CollisionEntered, CollisionTouching, CollisionLeft };
    Ref<Collider> a, b;
    uint32_t sa, sb;
    Kind kind;
    Vec3 point;
    Vec3 normal; // pointing towards a
};

class ContactDelivery {
  public:
    explicit ContactDelivery(const PhysicsRecords& records) : m_Records(records) {}

    void Post(const ContactEvent& e) { m_Events.push_back(e); }
    // Sends the events posted since the last delivery, then runs the changes deferred meanwhile.
    void Deliver();
    // Runs `op` now, or after delivery when called from a notification handler.
    void Defer(std::function<void()> op);

  private:
    void SendTo(SceneObject* o, const ContactEvent& e, Collider& self, uint32_t selfSerial, Collider& other,
                uint32_t otherSerial, const Contact& contact);
    void SendSide(const ContactEvent& e, const ColliderRecord& self, const ColliderRecord& other,
                  Vec3 normal);

    const PhysicsRecords& m_Records;
    std::vector<ContactEvent> m_Events;
    std::vector<std::function<void()>> m_Deferred;
    std::vector<Ref<Component>> m_Receivers;
    bool m_Locked = false;
};

} // namespace engine
