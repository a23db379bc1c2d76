/*
 * On the first frame the object detaches its own point set, so that the targets do not travel with
 * it, and settles at height 1. From then on each frame checks for arrival and takes one step of
 * speed times frame time towards m_CurTarget.
 */
#include "GameScene/Battle/Core/RoutinePathObj.h"

#include "engine/core/Transform.h"

#include "engine/core/Time.h"

HOP_REGISTER(RoutinePathObj)

void RoutinePathObj::Reflect(engine::FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("patrolPoints", patrolPoints);
    v.Field("speed", speed);
}

void RoutinePathObj::SyncPos() {
    if (PatrolPoints* p = patrolPoints.Get())
        p->GetTransform().SetPosition(GetTransform().Position());
}

void RoutinePathObj::OnFirstFrame() {
    PatrolPoints* p = patrolPoints.Get();
    if (p && p->GetTransform().Parent() == &GetTransform()) {
        // The points stay where they are while this object moves.
        std::vector<engine::Vec3> pts = p->patrolPoints();
        if (!pts.empty())
            m_CurTarget = pts[0];
        p->GetTransform().SetParent(GetTransform().Parent(), true);
    }
    engine::Vec3 pos = GetTransform().Position();
    GetTransform().SetPosition(engine::Vec3(pos.x, 1, pos.z));
}

void RoutinePathObj::OnFrame() {
    PatrolPoints* p = patrolPoints.Get();
    if (!p)
        return;
    std::vector<engine::Transform*> pts = p->patrolPointsTrans();
    if (pts.empty())
        return;
    const engine::Vec3 d = m_CurTarget - GetTransform().Position();
    // Within 0.2 units counts as arrived; a lone point ends the walk there.
    if (d.Magnitude() < arrivedDis) {
        if (pts.size() < 2)
            return;
        // The index wraps: with 3 points it runs 0, 1, 2, 0.
        m_Index = (m_Index + 1) % static_cast<int>(pts.size());
        m_CurTarget = pts[static_cast<size_t>(m_Index)]->Position();
    }
    // The direction was computed before the target changed, so the arrival frame still steps along
    // the old leg.
    GetTransform().SetPosition(GetTransform().Position() + d.Normalized() * speed * engine::Time::Delta());
}
