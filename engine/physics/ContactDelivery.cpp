/*
 * Delivers queued contact events to the components that listen for them. Deliver walks the queue
 * and calls SendSide once for each party; SendSide builds the Contact and calls SendTo for the
 * collider's own object, then for its body's object. Handlers may destroy what is being notified,
 * so records are looked up again by collider and serial between calls. While m_Locked is set,
 * operations given to Defer wait until the queue has been walked.
 */
#include "engine/physics/ContactDelivery.h"

namespace engine {

void ContactDelivery::SendTo(SceneObject* o, const ContactEvent& e, Collider& self, uint32_t selfSerial,
                             Collider& other, uint32_t otherSerial, const Contact& contact) {
    if (!Exists(o) || o->IsDestroying())
        return;
    // Only the components that override a notification of this kind are called.
    const unsigned wanted = e.kind == ContactEvent::TriggerEntered || e.kind == ContactEvent::TriggerLeft
                                ? kHookTrigger
                                : kHookCollision;
    if (!(o->ComponentHooks() & wanted))
        return;
    // The receivers are gathered as references first, because a handler may add or remove
    // components while the calls are under way.
    m_Receivers.clear();
    for (auto& comp : o->Components())
        if (comp->Type().hooks & wanted)
            m_Receivers.emplace_back(comp.get());
    for (size_t i = 0; i < m_Receivers.size(); ++i) {
        Component* c = m_Receivers[i].Get();
        if (!c || !c->IsActiveAndEnabled())
            continue;
        // Checked before each call, and it ends the whole round: if the first of three receivers
        // destroys the other collider, the second and third hear nothing.
        if (!m_Records.StillThere(&self, selfSerial) || !m_Records.StillThere(&other, otherSerial) ||
            o->IsDestroying())
            return;
        switch (e.kind) {
        case ContactEvent::TriggerEntered:
            GuardedCall(*c, "OnTriggerEntered", [&] { c->OnTriggerEntered(other); });
            break;
        case ContactEvent::TriggerLeft:
            GuardedCall(*c, "OnTriggerLeft", [&] { c->OnTriggerLeft(other); });
            break;
        case ContactEvent::CollisionEntered:
            GuardedCall(*c, "OnCollisionEntered", [&] { c->OnCollisionEntered(contact); });
            break;
        case ContactEvent::CollisionTouching:
            GuardedCall(*c, "OnCollisionTouching", [&] { c->OnCollisionTouching(contact); });
            break;
        case ContactEvent::CollisionLeft:
            GuardedCall(*c, "OnCollisionLeft", [&] { c->OnCollisionLeft(contact); });
            break;
        }
    }
}

void ContactDelivery::SendSide(const ContactEvent& e, const ColliderRecord& self, const ColliderRecord& other,
                               Vec3 normal) {
    Collider& selfCollider = *self.collider;
    Collider& otherCollider = *other.collider;
    // Copied out before any handler runs, since a handler may unregister a collider and the
    // records should not be read after that.
    const uint32_t selfSerial = self.serial, otherSerial = other.serial;
    SceneObject* own = selfCollider.Owner();
    SceneObject* body = self.body ? self.body->Owner() : nullptr;
    const bool trigger = e.kind == ContactEvent::TriggerEntered || e.kind == ContactEvent::TriggerLeft;
    const unsigned wanted = trigger ? kHookTrigger : kHookCollision;
    if (!(own->ComponentHooks() & wanted) && !(body && body->ComponentHooks() & wanted))
        return; // nobody on this side hears it
    Contact contact;
    contact.collider = &otherCollider;
    contact.otherObject = other.body ? other.body->Owner() : otherCollider.Owner();
    contact.point = e.point;
    contact.normal = normal;
    // Trigger notifications carry only the other collider.
    if (!trigger)
        contact.relativeVelocity = PhysicsRecords::VelocityOf(self) - PhysicsRecords::VelocityOf(other);
    // Left null when the body sits on the collider's own object, which would otherwise be notified
    // twice. It is read again after the first SendTo, whose handlers may have destroyed the body's
    // object.
    Ref<SceneObject> bodyObject(body != own ? body : nullptr);
    SendTo(own, e, selfCollider, selfSerial, otherCollider, otherSerial, contact);
    if (SceneObject* bo = bodyObject.Get())
        SendTo(bo, e, selfCollider, selfSerial, otherCollider, otherSerial, contact);
}

void ContactDelivery::Deliver() {
    m_Locked = true;
    for (size_t i = 0; i < m_Events.size(); ++i) {
        // The copy and the index loop stay valid even if m_Events grows during a handler.
        const ContactEvent e = m_Events[i];
        const ColliderRecord* a = m_Records.StillThere(e.a.Get(), e.sa);
        const ColliderRecord* b = m_Records.StillThere(e.b.Get(), e.sb);
        if (!a || !b)
            continue;
        SendSide(e, *a, *b, e.normal);
        // A handler may have destroyed either side.
        a = m_Records.StillThere(e.a.Get(), e.sa);
        b = m_Records.StillThere(e.b.Get(), e.sb);
        if (!a || !b)
            continue;
        // e.normal points from b towards a, as a needs it when receiving; b gets it reversed, so
        // (0, 1, 0) becomes (0, -1, 0).
        SendSide(e, *b, *a, -e.normal);
    }
    m_Events.clear();
    // A burst of entries (a block built, a level loaded) should not hold its buffer for good.
    if (m_Events.capacity() > 4096)
        std::vector<ContactEvent>().swap(m_Events);
    m_Receivers.clear();
    // Unlocked before the deferred operations run, so one that calls Defer itself has its
    // operation run at once.
    m_Locked = false;
    while (!m_Deferred.empty()) {
        // The list is moved out first, so that anything added to m_Deferred meanwhile cannot
        // disturb the inner loop; the outer loop picks it up.
        auto ops = std::move(m_Deferred);
        m_Deferred.clear();
        for (auto& op : ops)
            op();
    }
}

void ContactDelivery::Defer(std::function<void()> op) {
    if (m_Locked)
        m_Deferred.push_back(std::move(op));
    else
        op();
}

} // namespace engine
