#pragma once
// Bodies out of play: below the out-of-play height a falling dynamic body leaves Bullet's world and flies on
// by itself, touching nothing, and a static or kinematic object carried below it leaves as well; either comes
// back when it is switched, rebuilt or moved back above the height. Used by the physics world's parts alone.
#include <limits>
#include <vector>

#include "engine/physics/BulletHooks.h"
#include "engine/physics/PairTracker.h"
#include "engine/physics/PhysicsRecords.h"
#include "engine/physics/TriggerGrid.h"

namespace engine {

class OutOfPlay {
  public:
    OutOfPlay(hooks::SimulationWorld& world, hooks::PairCache& pairCache, const PhysicsRecords& records,
              PairTracker& pairs, TriggerGrid& grid)
        : m_World(world), m_PairCache(pairCache), m_Records(records), m_Pairs(pairs), m_Grid(grid) {}

    float Height() const { return m_Height; }
    void SetHeight(float height) { m_Height = height; }
    // Objects out of Bullet's world.
    size_t Count() const { return m_Parked.size(); }

    // Takes a parked object off the parked list; false when it was not parked.
    bool Unlink(PhysicsObject& po);
    // Brings a parked object back into the simulation.
    void Unpark(PhysicsObject& po);
    // Parked bodies fly on for `h` seconds.
    void FlyParked(float h);
    // An object that follows its transform was moved below the height: it leaves with ParkSunk.
    void Sink(PhysicsObject& po) { m_Sunk.push_back(&po); }
    void ParkSunk() { Park(m_Sunk); }
    // A simulated body fell below the height: it leaves with ParkFallen.
    void Fell(PhysicsObject& po) { m_ToPark.push_back(&po); }
    void ParkFallen();

  private:
    void Park(std::vector<PhysicsObject*>& list);

    hooks::SimulationWorld& m_World;
    hooks::PairCache& m_PairCache;
    const PhysicsRecords& m_Records;
    PairTracker& m_Pairs;
    TriggerGrid& m_Grid;
    // Dynamic bodies below the out-of-play height: out of Bullet's world, flying on by themselves.
    std::vector<PhysicsObject*> m_Parked;
    std::vector<PhysicsObject*> m_ToPark; // found below it in this step
    std::vector<PhysicsObject*> m_Sunk;   // objects that follow their transforms, moved below it
    float m_Height = -std::numeric_limits<float>::infinity();
};

} // namespace engine
