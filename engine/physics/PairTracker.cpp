/*
 * Turns the results of a step's contact search into a list of touching pairs and posts the changes
 * for delivery. FindContacts feeds manifold points, box tests and grid hits to Touch, which adds a
 * pair or stamps it with the step index; the sweep then ends pairs with an older stamp or lets
 * them keep their state. Pairs lie densely in one vector, so an erase moves the last pair into the
 * hole, and the key index and each side's links must follow. Changed and Moved leave the notes
 * that steer the next search and sweep.
 */
#include "engine/physics/PairTracker.h"

#include <algorithm>

namespace engine {

using namespace hooks;

const btCollisionObject* PairTracker::InWorld(const ColliderRecord& r) const {
    const PhysicsObject* po = m_Records.ObjectHolding(r);
    return po && po->listIndex >= 0 && po->parkedIndex < 0 ? po->object : nullptr;
}

// Both sides must be in Bullet's world, so a parked or unlisted object never keeps a pair alive
// this way.
bool PairTracker::KeepsState(const ColliderRecord& a, const ColliderRecord& b) const {
    const btCollisionObject* o0 = InWorld(a);
    const btCollisionObject* o1 = InWorld(b);
    return o0 && o1 && PairKeepsState(o0, o1, m_StepIndex);
}

// May be called several times for one pair in a step, with the sides in either order.
void PairTracker::Touch(Collider* c0, Collider* c1, const btManifoldPoint& pt) {
    if (!c0 || !c1 || c0 == c1)
        return;
    ColliderRecord* r0 = m_Records.Registration(*c0);
    ColliderRecord* r1 = m_Records.Registration(*c1);
    if (!r0 || !r1)
        return;
    // Colliders of one body never pair, such as a trigger riding on its own solid body.
    if (r0->body && r0->body == r1->body)
        return;
    const bool trigger = c0->IsTrigger() || c1->IsTrigger();
    if (!trigger && !PhysicsRecords::HasDynamicBody(*r0) && !PhysicsRecords::HasDynamicBody(*r1))
        return;
    // The lower serial becomes side a, so a pair has one key whichever way round it is reported:
    // serials 7 and 3 give a = 3, b = 7 and the key (3 << 32) | 7.
    const bool swap = r1->serial < r0->serial;
    ColliderRecord& a = swap ? *r1 : *r0;
    ColliderRecord& b = swap ? *r0 : *r1;
    const uint64_t key = (static_cast<uint64_t>(a.serial) << 32) | b.serial;
    const float d = pt.getDistance();
    if (d >= kKeepDistance)
        return;                                // apart: a pair that was touching ends in the sweep
    Vec3 normal = FromBt(pt.m_normalWorldOnB); // points from body 1 towards body 0
    // The normal turns with the sides, so that it still points towards a.
    if (swap)
        normal = -normal;
    const Vec3 point = (FromBt(pt.getPositionWorldOnA()) + FromBt(pt.getPositionWorldOnB())) * 0.5f;
    const int found = m_PairIndex.Find(key);
    if (found < 0) {
        // A new pair must be under both distances, while a known one lives on under kKeepDistance
        // alone.
        if (d >= kEnterDistance)
            return;
        const uint32_t slot = static_cast<uint32_t>(m_Pairs.size());
        m_PairIndex.Insert(key, slot);
        Pair& added = m_Pairs.emplace_back(
            Pair{a.collider, b.collider, a.serial, b.serial, m_StepIndex, trigger, point, normal});
        // Linking indexes m_Pairs by slot, so the pair has to be in the vector first. Neither
        // linking nor AddSolid grows that vector, which keeps `added` valid.
        LinkPair(a, slot);
        LinkPair(b, slot);
        if (!trigger)
            added.solidSlot = static_cast<int32_t>(AddSolid(key));
        m_Delivery.Post({a.collider, b.collider, a.serial, b.serial,
                         trigger ? ContactEvent::TriggerEntered : ContactEvent::CollisionEntered, point,
                         normal});
        return;
    }
    Pair& p = m_Pairs[static_cast<size_t>(found)];
    // The first report in a step wins; later ones change neither point nor normal and post no
    // second event.
    if (p.stamp == m_StepIndex)
        return;
    p.stamp = m_StepIndex;
    p.point = point;
    p.normal = normal;
    // A collider was switched between trigger and solid while touching: the pair leaves as the old
    // kind and enters as the new one, so enter and leave events stay matched.
    if (p.trigger != trigger) {
        m_Delivery.Post({p.a, p.b, p.sa, p.sb,
                         p.trigger ? ContactEvent::TriggerLeft : ContactEvent::CollisionLeft, point, normal});
        m_Delivery.Post({p.a, p.b, p.sa, p.sb,
                         trigger ? ContactEvent::TriggerEntered : ContactEvent::CollisionEntered, point,
                         normal});
        p.trigger = trigger;
        if (trigger) {
            DropSolid(p.solidSlot);
            p.solidSlot = -1;
        } else {
            p.solidSlot = static_cast<int32_t>(AddSolid(key));
        }
    } else if (!trigger) {
        m_Delivery.Post({p.a, p.b, p.sa, p.sb, ContactEvent::CollisionTouching, point, normal});
    }
}

// The caller must store the returned position in the pair's solidSlot, or DropSolid cannot find
// the key again.
uint32_t PairTracker::AddSolid(uint64_t key) {
    m_SolidKeys.push_back(key);
    return static_cast<uint32_t>(m_SolidKeys.size() - 1);
}

// Fills the gap with the last key. Dropping slot 1 of four moves the key from slot 3 to 1 and sets
// its pair's solidSlot to 1; dropping slot 3 moves nothing. The index must still be right for the
// moved key's pair.
void PairTracker::DropSolid(int32_t slot) {
    if (slot < 0)
        return;
    const size_t s = static_cast<size_t>(slot);
    m_SolidKeys[s] = m_SolidKeys.back();
    m_SolidKeys.pop_back();
    if (s < m_SolidKeys.size())
        m_Pairs[static_cast<size_t>(m_PairIndex.Find(m_SolidKeys[s]))].solidSlot = slot;
}

// A side's list of pairs: the pair at `slot` goes first.
void PairTracker::LinkPair(ColliderRecord& r, uint32_t slot) {
    Pair& p = m_Pairs[slot];
    // NextOf and PrevOf choose the side by the record's serial, so one pair sits in two lists
    // without mixing them.
    NextOf(p, r) = r.firstPair;
    PrevOf(p, r) = kNoPair;
    if (r.firstPair != kNoPair)
        PrevOf(m_Pairs[r.firstPair], r) = slot;
    r.firstPair = slot;
}

// The pair's own links are left as they were, so it has to be erased or overwritten afterwards.
void PairTracker::UnlinkPair(ColliderRecord& r, uint32_t slot) {
    Pair& p = m_Pairs[slot];
    const uint32_t next = NextOf(p, r);
    const uint32_t prev = PrevOf(p, r);
    (prev == kNoPair ? r.firstPair : NextOf(m_Pairs[prev], r)) = next;
    if (next != kNoPair)
        PrevOf(m_Pairs[next], r) = prev;
}

// The pair now at `slot` came from another slot: its neighbours in the side's list point here.
void PairTracker::MovedPair(ColliderRecord& r, uint32_t slot) {
    Pair& p = m_Pairs[slot];
    const uint32_t next = NextOf(p, r);
    const uint32_t prev = PrevOf(p, r);
    (prev == kNoPair ? r.firstPair : NextOf(m_Pairs[prev], r)) = slot;
    if (next != kNoPair)
        PrevOf(m_Pairs[next], r) = slot;
}

// Unlinking and DropSolid come first, while links and index still name the old slots. Erasing slot
// 1 of five moves slot 4 to 1 and leaves 0, 2 and 3 alone, so a caller erasing several must go
// from the highest slot down.
void PairTracker::ErasePair(size_t i) {
    const uint64_t key = m_Pairs[i].Key();
    const uint32_t slot = static_cast<uint32_t>(i);
    {
        Pair& p = m_Pairs[i];
        if (ColliderRecord* a = m_Records.StillThere(p.a.Get(), p.sa))
            UnlinkPair(*a, slot);
        if (ColliderRecord* b = m_Records.StillThere(p.b.Get(), p.sb))
            UnlinkPair(*b, slot);
        DropSolid(p.solidSlot);
    }
    if (i + 1 != m_Pairs.size()) {
        // The copied solidSlot stays right, because the solid list holds keys rather than slots.
        m_Pairs[i] = m_Pairs.back();
        Pair& p = m_Pairs[i];
        m_PairIndex.Set(p.Key(), slot);
        if (ColliderRecord* a = m_Records.StillThere(p.a.Get(), p.sa))
            MovedPair(*a, slot);
        if (ColliderRecord* b = m_Records.StillThere(p.b.Get(), p.sb))
            MovedPair(*b, slot);
    }
    m_Pairs.pop_back();
    m_PairIndex.Erase(key);
}

void PairTracker::FindContacts(ContactDispatcher& dispatcher) {
    // The manifolds tested in the last simulation step, in the dispatcher's order; the pairs not tested
    // keep their state.
    std::vector<btPersistentManifold*>& tested = dispatcher.tested;
    // Touch records only the first report of a pair, so a fixed order also fixes which point is
    // kept and the order of events and slots.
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
            // The deepest point has the smallest distance: of 0.01, -0.02 and -0.005 the second is
            // taken. A tie keeps the earlier point.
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
        int k = 0;
        // A Bullet manifold holds at most four points, so four entries are enough even if each
        // point joins a different pair. Points joining (A,X), (A,Y), (A,X) and (B,X) give three
        // entries.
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
        Touch(p0->collider, p1->collider, BoxTestPoint(t.o0, t.o1, t.distance));
    }
    ClearScratch(dispatcher.boxTests);
    for (ContactDispatcher::GridHit& h : dispatcher.gridHits)
        Touch(h.c0, h.c1, h.point);
    ClearScratch(dispatcher.gridHits);
    // Has to come last: until every source has been read, an old stamp does not mean that a pair
    // was missed.
    SweepUntouched();
}

// Pairs not seen this step have separated, unless they were not tested (they keep their state). Only the
// pairs that can have something to say are visited, in the order of a pass over all of them from the last
// one: a trigger pair whose colliders are both there, both unmoved and unchanged, keeps its state in silence.
void PairTracker::SweepUntouched() {
    m_Sweep.clear();
    auto visit = [&](uint64_t key) {
        const int at = m_PairIndex.Find(key);
        if (at >= 0 && m_Pairs[static_cast<size_t>(at)].stamp != m_StepIndex)
            m_Sweep.push_back(static_cast<uint32_t>(at));
    };
    for (uint64_t key : m_SolidKeys)
        visit(key);
    // These are keys since slots may have shifted in the meantime; a pair already erased is simply
    // not found.
    for (uint64_t key : m_OrphanKeys)
        visit(key);
    ClearScratch(m_OrphanKeys);
    auto visitAll = [&](const ColliderRecord& r) {
        for (uint32_t at = r.firstPair; at < m_Pairs.size();) {
            Pair& p = m_Pairs[at];
            if (p.stamp != m_StepIndex)
                m_Sweep.push_back(at);
            at = NextOf(p, r);
        }
    };
    // The collider may have been destroyed or unregistered since it was noted, hence the weak
    // lookup and the registration check.
    for (const Ref<Collider>& ref : m_ChangedColliders)
        if (const Collider* c = ref.Get())
            if (const ColliderRecord* r = m_Records.Registration(*c))
                visitAll(*r);
    ClearScratch(m_ChangedColliders);
    // Dynamic bodies in motion are never still.
    for (const PhysicsObject* po : m_Records.bodies)
        if (!po->body->IsKinematic() && po->object && po->object->isActive())
            m_Records.ForEachCollider(*po, visitAll);
    // A pair can be gathered by its key and from both of its sides, so duplicates go: 3, 7, 7
    // becomes 7, 3. The falling order keeps the remaining slots valid while pairs are erased.
    std::sort(m_Sweep.begin(), m_Sweep.end(), std::greater<>());
    m_Sweep.erase(std::unique(m_Sweep.begin(), m_Sweep.end()), m_Sweep.end());
    for (uint32_t i : m_Sweep) {
        Pair& p = m_Pairs[i];
        if (p.stamp == m_StepIndex)
            continue;
        const ColliderRecord* a = m_Records.StillThere(p.a.Get(), p.sa);
        const ColliderRecord* b = m_Records.StillThere(p.b.Get(), p.sb);
        if (!a || !b) {
            ErasePair(i); // a side went away: its contacts end without a notification
            continue;
        }
        if (KeepsState(*a, *b)) {
            // The pair was not tested, so it counts as touched now; a solid one reports again with
            // its stored point and normal.
            p.stamp = m_StepIndex;
            if (!p.trigger)
                m_Delivery.Post({p.a, p.b, p.sa, p.sb, ContactEvent::CollisionTouching, p.point, p.normal});
            continue;
        }
        // Posted before the erase, which overwrites the slot that `p` refers to. A parting carries
        // no contact point or normal.
        m_Delivery.Post({p.a,
                         p.b,
                         p.sa,
                         p.sb,
                         p.trigger ? ContactEvent::TriggerLeft : ContactEvent::CollisionLeft,
                         {},
                         {}});
        ErasePair(i);
    }
}

void PairTracker::DropPairsOf(const std::vector<PhysicsObject*>& objects) {
    m_Dropping.clear();
    const PhysicsObject* holder = nullptr;
    auto collect = [&](const ColliderRecord& r) {
        if (m_Records.ObjectHolding(r) != holder)
            return; // a trigger riding on the body is an object of its own
        // Slots are only gathered here: erasing during the walk would move and relink the pairs it
        // is reading.
        for (uint32_t at = r.firstPair; at < m_Pairs.size(); at = NextOf(m_Pairs[at], r))
            m_Dropping.push_back(at);
    };
    for (const PhysicsObject* po : objects) {
        holder = po;
        if (PhysicsRecords::IsBodyObject(*po))
            m_Records.ForEachCollider(*po, collect);
        else if (const ColliderRecord* r = po->collider ? m_Records.Registration(*po->collider) : nullptr)
            collect(*r);
    }
    std::sort(m_Dropping.begin(), m_Dropping.end(), std::greater<>());
    m_Dropping.erase(std::unique(m_Dropping.begin(), m_Dropping.end()), m_Dropping.end());
    for (uint32_t i : m_Dropping)
        ErasePair(i);
    ClearScratch(m_Dropping);
}

// Must run while the collider is still registered, as its list of pairs starts in the record.
void PairTracker::Orphan(const ColliderRecord& r) {
    for (uint32_t at = r.firstPair; at < m_Pairs.size(); at = NextOf(m_Pairs[at], r))
        m_OrphanKeys.push_back(m_Pairs[at].Key());
}

void PairTracker::Note(const PhysicsObject& po) {
    if (PhysicsRecords::IsBodyObject(po)) {
        m_Records.ForEachCollider(
            po, [&](const ColliderRecord& r) { m_ChangedColliders.emplace_back(r.collider); });
    } else if (po.collider) {
        m_ChangedColliders.emplace_back(po.collider);
    }
}

void PairTracker::Changed(PhysicsObject& po) {
    Note(po);
    // The mark names the step whose search must test the object: during the simulation of step 5
    // it is 5, after SimulationDone it is 6.
    po.object->setUserIndex2(static_cast<int>(m_Upcoming));
    po.otherChangeStep = m_Upcoming;
}

void PairTracker::Moved(PhysicsObject& po, const btTransform& from, const btTransform& to) {
    Note(po);
    po.object->setUserIndex2(static_cast<int>(m_Upcoming));
    // The stored shift and turn describe the latest move alone, so a second one in the same step
    // is marked as another kind of change.
    if (po.movedStep == m_Upcoming)
        po.otherChangeStep = m_Upcoming; // moved twice: not one rigid move
    po.movedStep = m_Upcoming;
    // The move is taken in world space, so objects carried as one group get the same shift and
    // turn wherever they stand. A quarter turn about z in place at (2, 0, 0) gives the shift (2,
    // -2, 0), not zero.
    const btTransform d = to * from.inverse();
    const btQuaternion q = d.getRotation();
    po.moveShift = FromBt(d.getOrigin());
    po.moveTurn = FromBt(q);
}

} // namespace engine
