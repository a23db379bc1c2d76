/*
 * Files the bounds of boxes in a uniform grid and, once per search, pairs them with the listeners
 * that may touch them. Entries sit in one dense array; those of a cell form a doubly linked chain
 * of array indices, and boxes wider than a cell go on a separate list. Insert and Update refresh
 * an entry's bounds and note its object as touched; Search tests moving listeners against whatever
 * is near them, still ones against touched boxes alone, then clears that list. The ray test works
 * on the object's pose and shape, without the grid.
 */
#include "engine/physics/TriggerGrid.h"

#include <cmath>

#include "engine/physics/BulletHooks.h"
#include "engine/physics/PhysicsRecords.h"

namespace engine {

using namespace hooks;

// RayEnters casts the shape to btBoxShape unchecked, so it depends on the shape type tested here.
bool TriggerGrid::Suits(const PhysicsObject& po) {
    return po.object && po.collider && !po.children && !po.hearsTriggers && !po.ownsResponse && po.shape &&
           po.shape->getShapeType() == BOX_SHAPE_PROXYTYPE && !AsBody(po.object);
}

void TriggerGrid::CellOf(const btVector3& p, int& x, int& y, int& z) {
    // Far outside any course the cells are clamped; their boxes still overlap-test exactly.
    auto axis = [](btScalar v) {
        // Rounding down, not toward zero, keeps cells equally wide across the origin: -0.25 of a
        // cell falls in cell -1, not 0. NaN goes to cell 0, and the clamp comes before the cast
        // because converting an out-of-range float to int is undefined.
        const float c = std::floor(static_cast<float>(v) / kCell);
        return static_cast<int>(std::fmax(-1e6f, std::fmin(1e6f, std::isnan(c) ? 0.f : c)));
    };
    x = axis(p.x());
    y = axis(p.y());
    z = axis(p.z());
}

uint64_t TriggerGrid::Pack(int x, int y, int z) {
    // Each axis gets 21 bits. Cells clamped to 1000000 either way become 48576 to 2048576 after
    // the shift by 1048576, below the limit of 2097152, so no two cells share a key.
    auto bits = [](int v) { return static_cast<uint64_t>(static_cast<uint32_t>(v + (1 << 20)) & 0x1FFFFFu); };
    return bits(x) | (bits(y) << 21) | (bits(z) << 42);
}

uint64_t TriggerGrid::CellKey(const btVector3& p) {
    int x, y, z;
    CellOf(p, x, y, z);
    return Pack(x, y, z);
}

void TriggerGrid::SetHead(uint64_t key, int32_t head) {
    const bool had = m_Cells.Find(key) != kNone;
    // An empty chain leaves no cell behind. The count drops without a look at `had`, so kNone may
    // be passed only for a cell that is present, as Unlink does for the last entry of a chain.
    if (head == kNone) {
        m_Cells.Erase(key);
        --m_Occupied;
    } else if (had) {
        m_Cells.Set(key, static_cast<uint32_t>(head));
    } else {
        m_Cells.Insert(key, static_cast<uint32_t>(head));
        ++m_Occupied;
    }
}

void TriggerGrid::Bounds(Entry& e) const {
    e.po->object->getCollisionShape()->getAabb(e.po->object->getWorldTransform(), e.lo, e.hi);
}

// Needs bounds already computed, and overwrites whatever links the entry had.
void TriggerGrid::Link(int32_t i) {
    Entry& e = m_Entries[static_cast<size_t>(i)];
    const btVector3 half = (e.hi - e.lo) * btScalar(0.5);
    const btScalar most = kCell * 0.5f;
    e.prev = kNone;
    // A box is filed under its centre's cell alone, so it may reach at most half a cell beyond it.
    // Written as a negation so that NaN bounds, which fail every comparison, land on the large
    // list.
    if (!(half.x() <= most && half.y() <= most && half.z() <= most)) {
        e.cell = kLarge;
        e.next = static_cast<int32_t>(m_Large.size()); // its place on the list of large boxes
        m_Large.push_back(i);
        return;
    }
    e.cell = CellKey((e.lo + e.hi) * btScalar(0.5));
    const int32_t head = Head(e.cell);
    e.next = head;
    if (head != kNone)
        m_Entries[static_cast<size_t>(head)].prev = i;
    SetHead(e.cell, i);
}

// Goes by the stored cell, not the bounds, so Update can refresh the bounds first. The entry's own
// links stay stale until it is linked again or removed.
void TriggerGrid::Unlink(int32_t i) {
    Entry& e = m_Entries[static_cast<size_t>(i)];
    if (e.cell == kLarge) {
        const size_t at = static_cast<size_t>(e.next);
        // The last large box fills the gap and learns its new place through `next`; when the box
        // removed is itself the last, this changes nothing that matters.
        m_Large[at] = m_Large.back();
        m_Entries[static_cast<size_t>(m_Large[at])].next = static_cast<int32_t>(at);
        m_Large.pop_back();
        return;
    }
    if (e.prev != kNone)
        m_Entries[static_cast<size_t>(e.prev)].next = e.next;
    else
        SetHead(e.cell, e.next);
    if (e.next != kNone)
        m_Entries[static_cast<size_t>(e.next)].prev = e.prev;
}

void TriggerGrid::Insert(PhysicsObject& po) {
    if (po.gridIndex >= 0)
        return;
    const int32_t i = static_cast<int32_t>(m_Entries.size());
    po.gridIndex = i;
    Entry& e = m_Entries.emplace_back();
    e.po = &po;
    e.seen = 0;
    Bounds(e);
    Link(i);
    m_Touched.push_back(&po);
}

void TriggerGrid::Erase(PhysicsObject& po) {
    if (po.gridIndex < 0)
        return;
    const int32_t i = po.gridIndex;
    Unlink(i);
    po.gridIndex = -1;
    const int32_t last = static_cast<int32_t>(m_Entries.size()) - 1;
    if (i != last) {
        // The last entry takes the freed place: its neighbours (or its cell, or the list of large boxes)
        // point there now.
        Unlink(last);
        // With five entries, erasing entry 2 moves entry 4 here. Its object must get the new
        // index, and Link then rebuilds the chain around 2.
        m_Entries[static_cast<size_t>(i)] = m_Entries[static_cast<size_t>(last)];
        m_Entries[static_cast<size_t>(i)].po->gridIndex = i;
        m_Entries.pop_back();
        Link(i);
    } else {
        m_Entries.pop_back();
    }
}

void TriggerGrid::Update(PhysicsObject& po) {
    if (po.gridIndex < 0)
        return;
    Entry& e = m_Entries[static_cast<size_t>(po.gridIndex)];
    const uint64_t was = e.cell;
    Bounds(e);
    const btVector3 half = (e.hi - e.lo) * btScalar(0.5);
    const btScalar most = kCell * 0.5f;
    const bool small = half.x() <= most && half.y() <= most && half.z() <= most;
    // Relinks only when the box changes cell or crosses between cell and large list; a large box
    // that stays large keeps its place.
    if (small ? was != CellKey((e.lo + e.hi) * btScalar(0.5)) : was != kLarge) {
        Unlink(po.gridIndex);
        Link(po.gridIndex);
    }
    m_Touched.push_back(&po);
}

void TriggerGrid::AddListener(PhysicsObject& po) {
    if (po.listenerIndex < 0)
        JoinList(m_Listeners, &PhysicsObject::listenerIndex, po);
}

void TriggerGrid::DropListener(PhysicsObject& po) {
    LeaveList(m_Listeners, &PhysicsObject::listenerIndex, po);
}

// A still listener and an untouched box have not changed towards each other, so that pair is not
// visited. The two listener lists are disjoint, so a touched box meets each listener through one
// loop only.
void TriggerGrid::Search(ContactDispatcher& dispatcher, const btDispatcherInfo& info) {
    ++m_Search;
    const uint32_t step = dispatcher.step;
    m_Moving.clear();
    m_Still.clear();
    for (PhysicsObject* po : m_Listeners) {
        // The bounds Bullet gave it for this step; a listener out of play has none.
        const btBroadphaseProxy* proxy = po->object ? po->object->getBroadphaseHandle() : nullptr;
        if (!proxy)
            continue;
        (StandsStill(po->object, step) ? m_Still : m_Moving)
            .push_back({po, proxy->m_aabbMin, proxy->m_aabbMax});
    }
    auto test = [&](const Listener& l, const Entry& e) {
        if (!WantsPair(*l.po, *e.po) || PairKeepsState(l.po->object, e.po->object, step))
            return;
        // The exact bounds are passed on; the keep distance widens only the search, on the
        // listener's side for moving ones and on the box's side for still ones.
        dispatcher.TestUnpaired(l.po->object, l.lo, l.hi, e.po->object, e.lo, e.hi, info);
    };
    const btVector3 keep(kKeepDistance, kKeepDistance, kKeepDistance);
    for (const Listener& l : m_Moving)
        ForEachNear(l.lo - keep, l.hi + keep, [&](const Entry& e) { test(l, e); });
    if (!m_Still.empty())
        for (PhysicsObject* po : m_Touched) {
            if (po->gridIndex < 0 || static_cast<size_t>(po->gridIndex) >= m_Entries.size())
                continue;
            Entry& e = m_Entries[static_cast<size_t>(po->gridIndex)];
            if (e.po != po || e.seen == m_Search)
                continue;
            // An object inserted and then updated is on the touched list twice; the mark lets it
            // through once per search.
            e.seen = m_Search;
            const btVector3 lo = e.lo - keep, hi = e.hi + keep;
            for (const Listener& l : m_Still)
                if (l.lo.x() <= hi.x() && l.hi.x() >= lo.x() && l.lo.y() <= hi.y() && l.hi.y() >= lo.y() &&
                    l.lo.z() <= hi.z() && l.hi.z() >= lo.z())
                    test(l, e);
        }
    ClearScratch(m_Touched);
}

bool TriggerGrid::RayEnters(const PhysicsObject& po, const btVector3& from, const btVector3& to, btScalar& t,
                            btVector3& normal) {
    // Clips the ray against the three pairs of faces in the box's own space. For half size 0.5 at
    // the origin, unrotated, a ray from x = -2 to x = 2 enters at (-0.5 + 2) / 4 = 0.375 and
    // leaves at 0.625, giving t = 0.375 and normal (-1, 0, 0). On a miss `t` and `normal` are left
    // alone.
    const btVector3 half = static_cast<const btBoxShape*>(po.shape)->getHalfExtentsWithMargin();
    const btTransform& w = po.object->getWorldTransform();
    const btTransform inv = w.inverse();
    const btVector3 a = inv * from, d = inv * to - a;
    // Limits of the segment as fractions of its length: a box behind the origin makes `leave`
    // negative, one past the end makes `enter` exceed 1, and both fail the test below.
    btScalar enter = 0, leave = 1;
    int axisIn = -1;
    btScalar signIn = 1;
    for (int i = 0; i < 3; ++i) {
        // Parallel to these faces: dividing would blow up, and the ray either lies between them
        // all along or misses.
        if (btFabs(d[i]) < btScalar(1e-12)) {
            if (a[i] < -half[i] || a[i] > half[i])
                return false;
            continue;
        }
        btScalar t0 = (-half[i] - a[i]) / d[i], t1 = (half[i] - a[i]) / d[i];
        btScalar s = -1;
        if (t0 > t1) {
            std::swap(t0, t1);
            s = 1;
        }
        if (t0 > enter) {
            enter = t0;
            axisIn = i;
            signIn = s;
        }
        leave = std::min(leave, t1);
        if (enter > leave)
            return false;
    }
    if (axisIn < 0)
        return false; // the ray starts inside: not a hit
    btVector3 n(0, 0, 0);
    n[axisIn] = signIn;
    normal = w.getBasis() * n;
    t = enter;
    return true;
}

} // namespace engine
