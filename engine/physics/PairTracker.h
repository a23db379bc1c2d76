#pragma once
// Touching pairs: found from the contact search of each step, kept while their objects stand still together,
// ended when they part or a side goes away; each change is posted for delivery. Also the notes of what moved
// or changed since the last step, which decide the pairs that the next contact search and sweep visit. Used
// by the physics world's parts alone.
#include <cstdint>
#include <vector>

#include "engine/physics/BulletHooks.h"
#include "engine/physics/ContactDelivery.h"
#include "engine/physics/KeyIndex.h"
#include "engine/physics/PhysicsRecords.h"

namespace engine {

class PairTracker {
  public:
    PairTracker(const PhysicsRecords& records, ContactDelivery& delivery)
        : m_Records(records), m_Delivery(delivery) {}

    size_t Count() const { return m_Pairs.size(); }
    // A new step begins (its number is returned); changes from here on are for its contact search.
    uint32_t BeginStep() {
        ++m_StepIndex;
        m_Upcoming = m_StepIndex;
        return m_StepIndex;
    }
    // The step's simulation is over: changes from here on are for the next step's contact search.
    void SimulationDone() { m_Upcoming = m_StepIndex + 1; }

    // Reads the manifolds and box tests of the last simulation step, then ends the pairs not touched.
    void FindContacts(hooks::ContactDispatcher& dispatcher);
    // Ends, without a notification, every pair of the colliders these objects are made of. The pairs go in
    // the order of a pass over all of them from the last one, which leaves the others where such a pass
    // would, but only the objects' own lists of pairs are walked.
    void DropPairsOf(const std::vector<PhysicsObject*>& objects);
    // A collider leaves: its pairs end silently at the next sweep.
    void Orphan(const ColliderRecord& r);

    // Lets the next sweep of untouched pairs visit the pairs of the colliders this object is made of.
    void Note(const PhysicsObject& po);
    // Makes the next contact search test this object's pairs.
    void Changed(PhysicsObject& po);
    // A placement sync: records the rigid move so that objects moved together keep their pair states.
    void Moved(PhysicsObject& po, const btTransform& from, const btTransform& to);

  private:
    struct Pair {
        Ref<Collider> a, b;
        uint32_t sa, sb;
        uint32_t stamp;
        bool trigger;
        Vec3 point, normal; // where the pair last touched, for steps that keep its state
        // The neighbours in each side's list of pairs.
        uint32_t nextA = kNoPair, nextB = kNoPair, prevA = kNoPair, prevB = kNoPair;
        uint64_t Key() const { return (static_cast<uint64_t>(sa) << 32) | sb; }
        int32_t solidSlot = -1; // where its key sits in the list of colliding pairs; -1 for a trigger pair
    };

    const btCollisionObject* InWorld(const ColliderRecord& r) const;
    bool KeepsState(const ColliderRecord& a, const ColliderRecord& b) const;
    void Touch(Collider* c0, Collider* c1, const btManifoldPoint& pt);
    void ErasePair(size_t i);
    // Each collider's touching pairs are a list linked through the pairs (slots of `m_Pairs`).
    static uint32_t& NextOf(Pair& p, const ColliderRecord& r) { return p.sa == r.serial ? p.nextA : p.nextB; }
    static uint32_t& PrevOf(Pair& p, const ColliderRecord& r) { return p.sa == r.serial ? p.prevA : p.prevB; }
    void LinkPair(ColliderRecord& r, uint32_t slot);
    void UnlinkPair(ColliderRecord& r, uint32_t slot);
    void MovedPair(ColliderRecord& r, uint32_t slot);
    uint32_t AddSolid(uint64_t key);
    void DropSolid(int32_t slot);
    void SweepUntouched();

    const PhysicsRecords& m_Records;
    ContactDelivery& m_Delivery;
    std::vector<Pair> m_Pairs; // touching pairs
    hooks::KeyIndex m_PairIndex;
    // What the sweep of untouched pairs has to visit, so that it costs what moved or changed rather than the
    // number of pairs: the colliding pairs (they report every step), the pairs of colliders that went away,
    // and the pairs of colliders whose objects were moved or changed since the last sweep.
    std::vector<uint64_t> m_SolidKeys;
    std::vector<uint64_t> m_OrphanKeys;
    std::vector<Ref<Collider>> m_ChangedColliders;
    std::vector<uint32_t> m_Sweep;
    std::vector<uint32_t> m_Dropping;
    uint32_t m_StepIndex = 0;
    uint32_t m_Upcoming = 1; // the step whose contact search comes next
};

} // namespace engine
