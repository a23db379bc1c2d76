/*
 * Links colliders into their bodies' lists by slot index and ties components to their records
 * through handles. A new collider record belongs to no body until AddToBody links it. TakeFromBody
 * must run before its slot is freed, or its neighbours would still name a slot that can be reused.
 */
#include "engine/physics/PhysicsRecords.h"

namespace engine {

// A body's colliders: the first one's `prev` names the last one, every other `prev` the one before.
void PhysicsRecords::AddToBody(PhysicsObject& body, ColliderRecord& r) {
    r.next = kNoCollider;
    if (body.firstCollider == kNoCollider) {
        r.prev = r.index;
        body.firstCollider = r.index;
        return;
    }
    ColliderRecord& first = colliders[body.firstCollider];
    r.prev = first.prev;
    // With one collider on the list, first.prev is the first itself, so this sets its own next.
    colliders[first.prev].next = r.index;
    first.prev = r.index;
}

void PhysicsRecords::TakeFromBody(PhysicsObject& body, ColliderRecord& r) {
    // From 4, 7, 9, taking 4 makes 7 first with prev 9; taking 9 instead sets 4's prev to 7.
    if (r.index == body.firstCollider)
        body.firstCollider = r.next;
    else
        colliders[r.prev].next = r.next;
    if (r.next != kNoCollider)
        colliders[r.next].prev = r.prev; // also when it was the first: the new first names the last
    else if (body.firstCollider != kNoCollider)
        colliders[body.firstCollider].prev = r.prev; // it was the last
    r.next = r.prev = kNoCollider;
}

bool PhysicsRecords::HasMesh(const PhysicsObject& body) const {
    bool mesh = false;
    ForEachCollider(body, [&](const ColliderRecord& r) { mesh = mesh || r.collider->CreatesConcaveShape(); });
    return mesh;
}

ColliderRecord& PhysicsRecords::NewRegistration(Collider& c) {
    const ColliderId id = colliders.New();
    ColliderRecord& r = *colliders.Find(id);
    r.index = id.index;
    r.collider = &c;
    r.serial = nextSerial++;
    c.m_Handle = id;
    return r;
}

PhysicsObject& PhysicsRecords::NewBodyRecord(RigidBody& b) {
    // The handle comes first: BodyRecord looks the record up through it and dereferences the
    // result unchecked.
    b.m_Handle = objects.New();
    PhysicsObject& po = BodyRecord(b);
    po.body = &b;
    po.transform = &b.GetTransform();
    po.bodyIndex = static_cast<int>(bodies.size());
    bodies.push_back(&po);
    return po;
}

void PhysicsRecords::ForgetHandles() {
    for (uint32_t i = 0; i < colliders.size(); ++i)
        if (Collider* c = colliders[i].collider)
            c->m_Handle = {};
    for (PhysicsObject* po : bodies)
        po->body->m_Handle = {};
}

} // namespace engine
