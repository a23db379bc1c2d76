#pragma once
// A closed path for moving scenery: its points are the child transforms of its scene object, in child order.
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vec.h"

class PatrolPoints : public engine::Component {
    HOP_COMPONENT(PatrolPoints, engine::Component)
  public:
    // World positions of all children, made anew at every read.
    std::vector<engine::Vec3> patrolPoints() const;
    // The same for the children that are active in the hierarchy only.
    std::vector<engine::Vec3> points() const;
    std::vector<engine::Transform*> patrolPointsTrans() const;
    // Editing tool: replaces the children by bare points P1, P2, ... at the same world places.
    void ClearChildsComponents();
};
