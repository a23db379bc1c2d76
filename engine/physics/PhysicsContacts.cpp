// Touching pairs: found from the contact search of each step, kept while their objects stand still
// together, and delivered as notifications to the components of both sides.
#include <algorithm>

#include "engine/physics/Contact.h"
#include "engine/physics/PhysicsWorldImpl.h"

namespace engine {

using namespace hooks;

// Null for an object that is parked or not listed, which makes KeepsState false for its pairs.
const btCollisionObject* PhysicsWorld::Impl::InWorld(const ColliderRecord& r) const {
    const PhysicsObject* po = ObjectHolding(r);
    return po && po->listIndex >= 0 && po->parkedIndex < 0 ? po->object : nullptr;
}

bool PhysicsWorld::Impl::KeepsState(const ColliderRecord& a, const ColliderRecord& b) const {
    const btCollisionObject* o0 = InWorld(a);
    const btCollisionObject* o1 = InWorld(b);
    return o0 && o1 && PairKeepsState(o0, o1, stepIndex);
}

// Records at most one contact per pair and step: adds the pair or refreshes its stamp, point and
// normal, and queues the events that Deliver sends later. A pair that gets no stamp here is left
// for SweepUntouched to judge.
void PhysicsWorld::Impl::Touch(Collider* c0, Collider* c1, const btManifoldPoint& pt) {
    if (!c0 || !c1 || c0 == c1)
        return;
    ColliderRecord* r0 = Registration(*c0);
    ColliderRecord* r1 = Registration(*c1);
    if (!r0 || !r1)
        return;
    if (r0->body && r0->body == r1->body)
        return;
    const bool trigger = c0->IsTrigger() || c1->IsTrigger();
    if (!trigger && !HasDynamicBody(*r0) && !HasDynamicBody(*r1))
        return;
    // The lower serial becomes side a, so the key is the same whichever way round Bullet reports
    // the two. Serials 12 and 7 give a = 7, b = 12 and key (7 << 32) | 12.
    const bool swap = r1->serial < r0->serial;
    ColliderRecord& a = swap ? *r1 : *r0;
    ColliderRecord& b = swap ? *r0 : *r1;
    const uint64_t key = (static_cast<uint64_t>(a.serial) << 32) | b.serial;
    const float d = pt.getDistance();
    if (d >= kKeepDistance)
        return;                                // apart: a pair that was touching ends in the sweep
    Vec3 normal = FromBt(pt.m_normalWorldOnB); // points from body 1 towards body 0
    if (swap)
        normal = -normal;
    const Vec3 point = (FromBt(pt.getPositionWorldOnA()) + FromBt(pt.getPositionWorldOnB())) * 0.5f;
    const int found = pairIndex.Find(key);
    if (found < 0) {
        // An unlisted pair must also be nearer than kEnterDistance, while a listed one only has to
        // pass the kKeepDistance check above.
        if (d >= kEnterDistance)
            return;
        const uint32_t slot = static_cast<uint32_t>(pairs.size());
        pairIndex.Insert(key, slot);
        Pair& added = pairs.emplace_back(
            Pair{a.collider, b.collider, a.serial, b.serial, stepIndex, trigger, point, normal});
        // The pair has to be in the list before this, as LinkPair reads it by slot. It joins two
        // linked lists, one per collider.
        LinkPair(a, slot);
        LinkPair(b, slot);
        if (!trigger)
            added.solidSlot = static_cast<int32_t>(AddSolid(key));
        events.push_back({a.collider, b.collider, a.serial, b.serial,
                          trigger ? TriggerEntered : CollisionEntered, point, normal});
        return;
    }
    Pair& p = pairs[static_cast<size_t>(found)];
    // This pair was already reported in this step; the first point stands and no second event is
    // queued.
    if (p.stamp == stepIndex)
        return;
    p.stamp = stepIndex;
    p.point = point;
    p.normal = normal;
    // IsTrigger changed on a side while they touched: the old kind ends and the new kind begins in
    // the same step, and the pair joins or leaves solidKeys to match.
    if (p.trigger != trigger) {
        events.push_back({p.a, p.b, p.sa, p.sb, p.trigger ? TriggerLeft : CollisionLeft, point, normal});
        events.push_back({p.a, p.b, p.sa, p.sb, trigger ? TriggerEntered : CollisionEntered, point, normal});
        p.trigger = trigger;
        if (trigger) {
            DropSolid(p.solidSlot);
            p.solidSlot = -1;
        } else {
            p.solidSlot = static_cast<int32_t>(AddSolid(key));
        }
    } else if (!trigger) {
        events.push_back({p.a, p.b, p.sa, p.sb, CollisionTouching, point, normal});
    }
}

uint32_t PhysicsWorld::Impl::AddSolid(uint64_t key) {
    // Keys are stored instead of pair slots because ErasePair moves pairs to other slots, while a
    // key stays valid.
    solidKeys.push_back(key);
    return static_cast<uint32_t>(solidKeys.size() - 1);
}

void PhysicsWorld::Impl::DropSolid(int32_t slot) {
    if (slot < 0)
        return;
    // The last key fills the gap and its pair learns the new place. With four keys, dropping 1
    // moves the key at 3 to 1; dropping 3 moves nothing. The lookup needs slots and pairIndex to
    // agree, so ErasePair calls this before it moves a pair.
    const size_t s = static_cast<size_t>(slot);
    solidKeys[s] = solidKeys.back();
    solidKeys.pop_back();
    if (s < solidKeys.size())
        pairs[static_cast<size_t>(pairIndex.Find(solidKeys[s]))].solidSlot = slot;
}

// A side's list of pairs: the pair at `slot` goes first.
void PhysicsWorld::Impl::LinkPair(ColliderRecord& r, uint32_t slot) {
    Pair& p = pairs[slot];
    // NextOf and PrevOf pick the links that belong to r's side. The head is marked by a kNoPair
    // prev, from which UnlinkPair and MovedPair know that firstPair must change.
    NextOf(p, r) = r.firstPair;
    PrevOf(p, r) = kNoPair;
    if (r.firstPair != kNoPair)
        PrevOf(pairs[r.firstPair], r) = slot;
    r.firstPair = slot;
}

void PhysicsWorld::Impl::UnlinkPair(ColliderRecord& r, uint32_t slot) {
    Pair& p = pairs[slot];
    const uint32_t next = NextOf(p, r);
    const uint32_t prev = PrevOf(p, r);
    (prev == kNoPair ? r.firstPair : NextOf(pairs[prev], r)) = next;
    if (next != kNoPair)
        PrevOf(pairs[next], r) = prev;
}

// The pair now at `slot` came from another slot: its neighbours in the side's list point here.
void PhysicsWorld::Impl::MovedPair(ColliderRecord& r, uint32_t slot) {
    Pair& p = pairs[slot];
    // The links were copied along with the pair, so they still name its neighbours. For a pair
    // moved from 9 to 4 whose prev is 2, the next of pair 2 changes from 9 to 4.
    const uint32_t next = NextOf(p, r);
    const uint32_t prev = PrevOf(p, r);
    (prev == kNoPair ? r.firstPair : NextOf(pairs[prev], r)) = slot;
    if (next != kNoPair)
        PrevOf(pairs[next], r) = slot;
}

void PhysicsWorld::Impl::ErasePair(size_t i) {
    // The last pair is moved into slot i below, which overwrites the pair this key is read from,
    // so the key is saved first.
    const uint64_t key = pairs[i].Key();
    const uint32_t slot = static_cast<uint32_t>(i);
    {
        Pair& p = pairs[i];
        // Both unlinks come before the move, since the last pair may be a neighbour whose links
        // they change. A side that is gone has no list left to mend.
        if (ColliderRecord* a = StillThere(p.a.Get(), p.sa))
            UnlinkPair(*a, slot);
        if (ColliderRecord* b = StillThere(p.b.Get(), p.sb))
            UnlinkPair(*b, slot);
        DropSolid(p.solidSlot);
    }
    if (i + 1 != pairs.size()) {
        pairs[i] = pairs.back();
        Pair& p = pairs[i];
        pairIndex.Set(p.Key(), slot);
        if (ColliderRecord* a = StillThere(p.a.Get(), p.sa))
            MovedPair(*a, slot);
        if (ColliderRecord* b = StillThere(p.b.Get(), p.sb))
            MovedPair(*b, slot);
    }
    pairs.pop_back();
    pairIndex.Erase(key);
}

// Turns the step's test results into Touch calls, using the deepest point of each collider pair in
// a manifold, then sweeps. The sweep must come last, as it takes an old stamp to mean that the
// pair was not seen.
void PhysicsWorld::Impl::FindContacts() {
    // The manifolds tested in the last simulation step, in the dispatcher's order; the pairs not tested
    // keep their state.
    std::vector<btPersistentManifold*>& tested = dispatcher.tested;
    std::sort(tested.begin(), tested.end(), [](const btPersistentManifold* x, const btPersistentManifold* y) {
        return x->m_index1a < y->m_index1a;
    });
    for (btPersistentManifold* m : tested) {
        const int np = m->getNumContacts();
        if (np == 0)
            continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        const PhysicsObject* p0 = ObjectOf(o0);
        const PhysicsObject* p1 = ObjectOf(o1);
        if (!p0 || !p1)
            continue;
        if (p0->collider && p1->collider) {
            int best = 0;
            for (int j = 1; j < np; ++j)
                if (m->getContactPoint(j).getDistance() < m->getContactPoint(best).getDistance())
                    best = j;
            Touch(p0->collider, p1->collider, m->getContactPoint(best));
            continue;
        }
        // Compound bodies: each point names the child shapes it joins; take each pair's deepest point.
        Collider* c0s[4];
        Collider* c1s[4];
        int bests[4];
        // Bullet keeps at most four points in a manifold, so four entries hold all the distinct
        // pairs. Points joining (A, X), (B, X), (A, X) at -0.01, -0.02, -0.04 give k = 2 and bests
        // 2 and 1.
        int k = 0;
        for (int j = 0; j < np && j < 4; ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            Collider* c0 = p0->ColliderAt(pt.m_index0);
            Collider* c1 = p1->ColliderAt(pt.m_index1);
            int slot = 0;
            while (slot < k && !(c0s[slot] == c0 && c1s[slot] == c1))
                ++slot;
            if (slot == k) {
                c0s[k] = c0;
                c1s[k] = c1;
                bests[k++] = j;
            } else if (pt.getDistance() < m->getContactPoint(bests[slot]).getDistance()) {
                bests[slot] = j;
            }
        }
        for (int s = 0; s < k; ++s)
            Touch(c0s[s], c1s[s], m->getContactPoint(bests[s]));
    }
    tested.clear();
    for (const ContactDispatcher::BoxTest& t : dispatcher.boxTests) {
        const PhysicsObject* p0 = ObjectOf(t.o0);
        const PhysicsObject* p1 = ObjectOf(t.o1);
        if (!p0 || !p1 || !p0->collider || !p1->collider)
            continue;
        // Trigger notifications carry no point: the middle between the boxes stands for one.
        const btVector3 a = t.o0->getWorldTransform().getOrigin();
        const btVector3 b = t.o1->getWorldTransform().getOrigin();
        const btVector3 mid = (a + b) * btScalar(0.5);
        // Points from the second object towards the first, as m_normalWorldOnB does. Coincident
        // centres have no direction, so up is used instead of dividing by zero.
        btVector3 normal = a - b;
        normal = normal.length2() > 0 ? normal.normalized() : btVector3(0, 1, 0);
        Touch(p0->collider, p1->collider, btManifoldPoint(mid, mid, normal, t.distance));
    }
    ClearScratch(dispatcher.boxTests);
    SweepUntouched();
}

// Pairs not seen this step have separated, unless they were not tested (they keep their state). Only the
// pairs that can have something to say are visited, in the order of a pass over all of them from the last
// one: a trigger pair whose colliders are both there, both unmoved and unchanged, keeps its state in silence.
void PhysicsWorld::Impl::SweepUntouched() {
    // Slots are gathered first and erased afterwards, because ErasePair changes the linked lists
    // and solidKeys that are walked here.
    sweep.clear();
    auto visit = [&](uint64_t key) {
        const int at = pairIndex.Find(key);
        if (at >= 0 && pairs[static_cast<size_t>(at)].stamp != stepIndex)
            sweep.push_back(static_cast<uint32_t>(at));
    };
    for (uint64_t key : solidKeys)
        visit(key);
    for (uint64_t key : orphanKeys)
        visit(key);
    ClearScratch(orphanKeys);
    auto visitAll = [&](const ColliderRecord& r) {
        for (uint32_t at = r.firstPair; at < pairs.size();) {
            Pair& p = pairs[at];
            if (p.stamp != stepIndex)
                sweep.push_back(at);
            at = NextOf(p, r);
        }
    };
    for (const Ref<Collider>& ref : changedColliders)
        if (const Collider* c = ref.Get())
            if (const ColliderRecord* r = Registration(*c))
                visitAll(*r);
    ClearScratch(changedColliders);
    // Dynamic bodies in motion are never still.
    for (const PhysicsObject* po : bodies)
        if (!po->body->IsKinematic() && po->object && po->object->isActive())
            ForEachCollider(*po, visitAll);
    // Highest slot first, because ErasePair fills slot i from the end and the lower slots still
    // name the same pairs. With ten pairs and 7 and 3 to erase, 9 moves to 7 and 3 is untouched. A
    // pair can be gathered from both of its sides; without removing duplicates, a second visit
    // could judge the pair that moved in.
    std::sort(sweep.begin(), sweep.end(), std::greater<>());
    sweep.erase(std::unique(sweep.begin(), sweep.end()), sweep.end());
    for (uint32_t i : sweep) {
        Pair& p = pairs[i];
        if (p.stamp == stepIndex)
            continue;
        const ColliderRecord* a = StillThere(p.a.Get(), p.sa);
        const ColliderRecord* b = StillThere(p.b.Get(), p.sb);
        if (!a || !b) {
            ErasePair(i); // a side went away: its contacts end without a notification
            continue;
        }
        if (KeepsState(*a, *b)) {
            // Stamped as if it had been seen. A resting solid pair goes on reporting touch with
            // its last known point and normal.
            p.stamp = stepIndex;
            if (!p.trigger)
                events.push_back({p.a, p.b, p.sa, p.sb, CollisionTouching, p.point, p.normal});
            continue;
        }
        // Queued before ErasePair, after which p names another pair or none.
        events.push_back({p.a, p.b, p.sa, p.sb, p.trigger ? TriggerLeft : CollisionLeft, {}, {}});
        ErasePair(i);
    }
}

void PhysicsWorld::Impl::SendTo(SceneObject* o, const Event& e, Collider& self, uint32_t selfSerial,
                                Collider& other, uint32_t otherSerial, const Contact& contact) {
    if (!Exists(o) || o->IsDestroying())
        return;
    // Only the components that override a notification of this kind are called.
    const unsigned wanted = e.kind == TriggerEntered || e.kind == TriggerLeft ? kHookTrigger : kHookCollision;
    // The receivers are collected before the first call, because a handler may change the object's
    // components while they are being notified.
    receivers.clear();
    for (auto& comp : o->Components())
        if (comp->Type().hooks & wanted)
            receivers.emplace_back(comp.get());
    for (size_t i = 0; i < receivers.size(); ++i) {
        Component* c = receivers[i].Get();
        if (!c || !c->IsActiveAndEnabled())
            continue;
        // Checked again before each call, since the previous handler may have removed a collider
        // or begun destroying the object; the remaining receivers are then skipped.
        if (!StillThere(&self, selfSerial) || !StillThere(&other, otherSerial) || o->IsDestroying())
            return;
        switch (e.kind) {
        case TriggerEntered:
            GuardedCall(*c, "OnTriggerEntered", [&] { c->OnTriggerEntered(other); });
            break;
        case TriggerLeft:
            GuardedCall(*c, "OnTriggerLeft", [&] { c->OnTriggerLeft(other); });
            break;
        case CollisionEntered:
            GuardedCall(*c, "OnCollisionEntered", [&] { c->OnCollisionEntered(contact); });
            break;
        case CollisionTouching:
            GuardedCall(*c, "OnCollisionTouching", [&] { c->OnCollisionTouching(contact); });
            break;
        case CollisionLeft:
            GuardedCall(*c, "OnCollisionLeft", [&] { c->OnCollisionLeft(contact); });
            break;
        }
    }
}

void PhysicsWorld::Impl::SendSide(const Event& e, const ColliderRecord& self, const ColliderRecord& other,
                                  Vec3 normal) {
    Collider& selfCollider = *self.collider;
    Collider& otherCollider = *other.collider;
    // Everything needed from the two records is read before the first SendTo, whose handlers may
    // end either registration.
    const uint32_t selfSerial = self.serial, otherSerial = other.serial;
    Contact contact;
    contact.collider = &otherCollider;
    contact.otherObject = other.body ? other.body->Owner() : otherCollider.Owner();
    contact.point = e.point;
    contact.normal = normal;
    // Trigger notifications carry only the other collider.
    if (e.kind != TriggerEntered && e.kind != TriggerLeft)
        contact.relativeVelocity = VelocityOf(self) - VelocityOf(other);
    SceneObject* own = selfCollider.Owner();
    // The body's object is told as well when the collider sits on another object, and only once
    // when they are the same. It is held by a Ref because the first SendTo may destroy it.
    Ref<SceneObject> bodyObject(self.body && self.body->Owner() != own ? self.body->Owner() : nullptr);
    SendTo(own, e, selfCollider, selfSerial, otherCollider, otherSerial, contact);
    if (SceneObject* bo = bodyObject.Get())
        SendTo(bo, e, selfCollider, selfSerial, otherCollider, otherSerial, contact);
}

void PhysicsWorld::Impl::Deliver() {
    // Stays set while handlers run; the operations gathered in deferred are carried out after the
    // last event.
    locked = true;
    for (size_t i = 0; i < events.size(); ++i) {
        const Event e = events[i];
        const ColliderRecord* a = StillThere(e.a.Get(), e.sa);
        const ColliderRecord* b = StillThere(e.b.Get(), e.sb);
        if (!a || !b)
            continue;
        SendSide(e, *a, *b, e.normal);
        // A handler may have destroyed either side.
        a = StillThere(e.a.Get(), e.sa);
        b = StillThere(e.b.Get(), e.sb);
        if (!a || !b)
            continue;
        // The stored normal points from b towards a, so it is negated here: both sides receive a
        // normal pointing from the other collider towards themselves.
        SendSide(e, *b, *a, -e.normal);
    }
    events.clear();
    // A burst of entries (a block built, a level loaded) should not hold its buffer for good.
    if (events.capacity() > 4096)
        std::vector<Event>().swap(events);
    receivers.clear();
    locked = false;
    // The lock is lifted before this. An operation may queue more, so the list is moved out before
    // it is walked, and the outer loop repeats until nothing new was added.
    while (!deferred.empty()) {
        auto ops = std::move(deferred);
        deferred.clear();
        for (auto& op : ops)
            op();
    }
}

} // namespace engine
