#pragma once
// Moving scenery: walks its object around the closed path of a PatrolPoints set, at a steady speed, for as
// long as the object lives.
#include "GameScene/Battle/Core/PatrolPoints.h"
#include "engine/core/Component.h"
#include "engine/math/Vec.h"

class RoutinePathObj : public engine::Component {
    HOP_COMPONENT(RoutinePathObj, engine::Component)
  public:
    static constexpr float arrivedDis = 0.2f;
    engine::Ref<PatrolPoints> patrolPoints;
    float speed = 3;

    // Moves the point set to this object's world position.
    void SyncPos();
    int index() const { return m_Index; }
    engine::Vec3 curTarget() const { return m_CurTarget; }

    void OnFirstFrame() override;
    void OnFrame() override;
    void Reflect(engine::FieldVisitor& v) override;

  private:
    int m_Index = 0;
    engine::Vec3 m_CurTarget;
};
