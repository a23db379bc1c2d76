#pragma once
// Trigger boxes that nobody hears (a block's resting cubes), kept out of Bullet's broadphase in a grid of
// cells of the world's own. Such a box can only make a pair with an object that hears triggers (see
// hooks::WantsPair), so the grid is searched for the few listeners in Bullet's world instead of every box
// being a broadphase object paired with its neighbours: at each step's contact search, every listener that
// moved or changed looks up the boxes near it, and every box that moved, changed or arrived looks up the
// listeners near it. Each pair found is tested as Bullet's near callback tests a trigger pair, with the same
// bounds, and reaches the touching pairs after Bullet's own. Used by the physics world's parts alone.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <vector>

#include "engine/physics/KeyIndex.h"
#include "engine/physics/PhysicsObject.h"

namespace engine {

namespace hooks {
struct ContactDispatcher;
}

class TriggerGrid {
  public:
    // The side of a cell; a box whose half size is at most half of it is filed in the cell of its centre,
    // a larger one on a list of its own.
    static constexpr float kCell = 0.3f;

    // Whether an object belongs in the grid rather than in Bullet's broadphase: a plain collision object
    // (static, or kinematic with triggers alone) of one box, all trigger, that nobody hears.
    static bool Suits(const PhysicsObject& po);

    size_t Count() const { return m_Entries.size(); }
    bool Holds(const PhysicsObject& po) const { return po.gridIndex >= 0; }
    void Insert(PhysicsObject& po);
    void Erase(PhysicsObject& po);
    // The object was placed or its shape changed: its bounds are read again.
    void Update(PhysicsObject& po);

    // Objects in Bullet's world that hear triggers: the only ones a box in the grid can pair with.
    void AddListener(PhysicsObject& po);
    void DropListener(PhysicsObject& po);

    // The contact search of a simulation step (called by the dispatcher after Bullet's own pairs): posts
    // the pairs that touch to the dispatcher's list of grid hits.
    void Search(hooks::ContactDispatcher& dispatcher, const btDispatcherInfo& info);

    // The nearest box the ray from `from` to `to` enters, among those `accept` takes; `fraction` is the
    // share of the ray up to it, lowered when one is nearer than its value on entry.
    template <class F>
    const PhysicsObject* Raycast(const btVector3& from, const btVector3& to, btScalar& fraction,
                                 btVector3& normal, F&& accept) const {
        const PhysicsObject* best = nullptr;
        btVector3 lo = from, hi = from;
        lo.setMin(to);
        hi.setMax(to);
        ForEachNear(lo, hi, [&](const Entry& e) {
            btScalar t;
            btVector3 n;
            if (RayEnters(*e.po, from, to, t, n) && t < fraction && accept(*e.po)) {
                fraction = t;
                normal = n;
                best = e.po;
            }
        });
        return best;
    }

  private:
    struct Entry {
        PhysicsObject* po;
        btVector3 lo, hi; // its exact bounds
        uint64_t cell;    // kLarge when it is too large for one
        int32_t next, prev;
        uint32_t seen; // the search that last looked it up from its own side
    };
    struct Listener {
        PhysicsObject* po;
        btVector3 lo, hi;
    };
    static constexpr uint64_t kLarge = ~0ull;
    static constexpr int32_t kNone = -1;

    static uint64_t CellKey(const btVector3& p);
    static void CellOf(const btVector3& p, int& x, int& y, int& z);
    static uint64_t Pack(int x, int y, int z);
    static bool RayEnters(const PhysicsObject& po, const btVector3& from, const btVector3& to, btScalar& t,
                          btVector3& normal);

    // The first entry of a cell's list, kNone for an empty cell.
    int32_t Head(uint64_t key) const { return m_Cells.Find(key); }
    void SetHead(uint64_t key, int32_t head);
    void Link(int32_t i);
    void Unlink(int32_t i);
    void Bounds(Entry& e) const;

    template <class F> void ForEachNear(const btVector3& lo, const btVector3& hi, F&& f) const;

    std::vector<Entry> m_Entries;
    std::vector<int32_t> m_Large; // entries too large for a cell, each its own head
    hooks::KeyIndex m_Cells;      // the cells with entries (a key is never 0), to their first entry
    size_t m_Occupied = 0;        // cells with at least one entry

    std::vector<PhysicsObject*> m_Listeners;
    // Boxes that arrived, moved or changed since the last search (records stay at their addresses, so a
    // box that left since is told by its index).
    std::vector<PhysicsObject*> m_Touched;
    std::vector<Listener> m_Moving, m_Still;
    uint32_t m_Search = 0;
};

// The boxes of the grid whose bounds overlap [lo, hi].
template <class F> void TriggerGrid::ForEachNear(const btVector3& lo, const btVector3& hi, F&& f) const {
    auto overlaps = [&](const Entry& e) {
        return e.lo.x() <= hi.x() && e.hi.x() >= lo.x() && e.lo.y() <= hi.y() && e.hi.y() >= lo.y() &&
               e.lo.z() <= hi.z() && e.hi.z() >= lo.z();
    };
    for (int32_t i : m_Large)
        if (overlaps(m_Entries[static_cast<size_t>(i)]))
            f(m_Entries[static_cast<size_t>(i)]);
    // A small box's centre lies within half a cell of the bounds it overlaps.
    const btVector3 reach(kCell * 0.5f, kCell * 0.5f, kCell * 0.5f);
    int x0, y0, z0, x1, y1, z1;
    CellOf(lo - reach, x0, y0, z0);
    CellOf(hi + reach, x1, y1, z1);
    const double cells = (double(x1) - x0 + 1) * (double(y1) - y0 + 1) * (double(z1) - z0 + 1);
    if (cells > static_cast<double>(m_Occupied)) {
        for (const Entry& e : m_Entries)
            if (e.cell != kLarge && overlaps(e))
                f(e);
        return;
    }
    for (int x = x0; x <= x1; ++x)
        for (int y = y0; y <= y1; ++y)
            for (int z = z0; z <= z1; ++z)
                for (int32_t i = Head(Pack(x, y, z)); i != kNone;) {
                    const Entry& e = m_Entries[static_cast<size_t>(i)];
                    i = e.next;
                    if (overlaps(e))
                        f(e);
                }
}

} // namespace engine
