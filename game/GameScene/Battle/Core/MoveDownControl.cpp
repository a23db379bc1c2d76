#include "GameScene/Battle/Core/MoveDownControl.h"

#include <algorithm>

#include "GameScene/Battle/Core/BattleServices.h"
#include "GameScene/Battle/Core/BlockEntity.h"
#include "GameScene/Battle/Core/CollisiondetectionControl.h"
#include "GameScene/Battle/Core/HoppingBattleController.h"
#include "GameScene/Battle/Core/PlayerControl.h"
#include "GameScene/Battle/Core/RocketControl.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"

HOP_REGISTER(MoveDownControl)

namespace {
constexpr float kSinkDepth = -9;    // where a sinking part goes, below its segment
constexpr float kStillSpeed = 0.3f; // metres per second of a ball lying still
constexpr double kStillTime = 0.3;  // seconds of that before its press comes back
} // namespace

void MoveDownControl::Reflect(engine::FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("Speed", Speed);
    v.Field("nextlevel", nextlevel);
    v.Field("Distance", Distance);
    v.Field("sinkDeactivates", sinkDeactivates);
    v.Field("holdTime", holdTime);
}

double MoveDownControl::HoldDone() const {
    if (m_HoldEnds < 0 || holdTime <= 0)
        return -1;
    return std::clamp(1.0 - (m_HoldEnds - engine::Time::Now()) / holdTime, 0.0, 1.0);
}

double MoveDownControl::SinkIn() const {
    const double left = m_ReachedAt + kSinkDelay - engine::Time::Now();
    return !Isproduce || isMove || m_HoldEnds >= 0 || left < 0 ? -1 : left;
}

HoppingBattleController* MoveDownControl::hopping() {
    return dynamic_cast<HoppingBattleController*>(battleController());
}

bool MoveDownControl::RopeEndZ(float& z) {
    HoppingBattleController* c = hopping();
    PlayerControl* pc = c ? c->playerControl() : nullptr;
    engine::Transform* end = pc ? pc->ropeEnd() : nullptr;
    if (!end)
        return false;
    z = end->Position().z;
    return true;
}

bool MoveDownControl::LessonLevel() {
    HoppingBattleController* c = hopping();
    return c && engine::Exists(c->newpeoplecontrol());
}

bool MoveDownControl::LessonWaitsForPress() {
    return LessonLevel() && !Isdown;
}

void MoveDownControl::Wait() {
    if (LessonWaitsForPress())
        m_SinkOnPress = true;
    else if (LessonLevel())
        SinkForThrow();
    else
        isMove = true;
}

void MoveDownControl::SinkForThrow() {
    m_WallSinking = true;
    m_FloorWaits = true;
}

void MoveDownControl::LessonFrame() {
    const float step = Speed * engine::Time::Delta();
    if (m_WallSinking) {
        engine::Transform* wall = GetTransform().FindChild("BackWall");
        if (!wall) {
            m_WallSinking = false;
        } else {
            const engine::Vec3 p = wall->LocalPosition();
            const engine::Vec3 to(p.x, kSinkDepth, p.z);
            wall->SetLocalPosition(engine::Vec3::MoveTowards(p, to, step));
            if (wall->LocalPosition() == to) {
                wall->Owner().SetActive(false);
                m_WallSinking = false;
            }
        }
    }
    if (!m_FloorWaits)
        return;
    auto* next = nextlevel ? nextlevel->Get<MoveDownControl>() : nullptr;
    if (next && next->reached()) {
        m_FloorWaits = false;
        isMove = true;
        return;
    }
    // A ball back on this floor, lying still, while presses are locked (its throw came back down).
    HoppingBattleController* c = hopping();
    PlayerControl* pc = c ? c->playerControl() : nullptr;
    engine::Transform* end = pc ? pc->ropeEnd() : nullptr;
    auto* body = end ? end->Owner().Get<engine::RigidBody>() : nullptr;
    bool still = c && !c->IscanMove && body && end->Owner().ActiveInHierarchy() &&
                 body->Velocity().Magnitude() < kStillSpeed;
    if (still) {
        still = false;
        for (engine::BoxCollider* box : Owner()->GetAll<engine::BoxCollider>())
            still = still || (box->IsTrigger() && box->ContainsPoint(end->Position()));
    }
    if (!still) {
        m_StillSince = -1;
        return;
    }
    if (m_StillSince < 0)
        m_StillSince = engine::Time::Now();
    if (engine::Time::Now() - m_StillSince >= kStillTime) {
        c->IscanMove = true;
        m_StillSince = -1;
    }
}

void MoveDownControl::OnFirstFrame() {
    vecdown = GetTransform().Position() + engine::Vec3(0, -9, 0);
    _collisiondetection = Owner()->GetInDescendants<CollisiondetectionControl>(true);
}

void MoveDownControl::OnTriggerEntered(engine::Collider& other) {
    if (!other.Owner() || other.Owner()->Layer() != HoppingBattleController::layerPlayer())
        return;
    const bool first = !Isproduce;
    if (holdTime > 0) {
        // A tray that holds the ball starts its sink and takes presses only once the hold is over.
        if (first)
            m_HoldEnds = engine::Time::Now() + holdTime;
    } else {
        InvokeMethod("Wait", kSinkDelay);
    }
    if (first)
        m_ReachedAt = engine::Time::Now();
    Isproduce = true;
    if (Owner()->CompareTag("Finish")) {
        if (HoppingBattleController* c = hopping()) {
            if (m_HoldEnds < 0)
                c->IscanMove = true;
            c->ChangeSliderProgram();
        }
        if (CollisiondetectionControl* cd = _collisiondetection.Get())
            cd->SendVA(20);
        Owner()->SetTag("End");
    }
}

void MoveDownControl::EndHold() {
    m_HoldEnds = -1;
    m_HeldPressDue = true;
    m_ReachedAt = engine::Time::Now();
    if (HoppingBattleController* c = hopping())
        c->IscanMove = true;
    InvokeMethod("Wait", kSinkDelay);
}

void MoveDownControl::OnFrame() {
    const float step = Speed * engine::Time::Delta();
    if (isMove) {
        engine::Vec3 p = engine::Vec3::MoveTowards(GetTransform().Position(), vecdown, step);
        GetTransform().SetPosition(p);
        if (p == vecdown) {
            isMove = false;
            // Out of sight for good: its thousands of cubes and probes leave the physics world.
            if (sinkDeactivates) {
                Owner()->SetActive(false);
                return;
            }
        }
    }
    if (isrise) {
        if (engine::SceneObject* next = nextlevel.Get()) {
            engine::Transform& t = next->GetTransform();
            t.SetPosition(engine::Vec3::MoveTowards(t.Position(), engine::Vec3(0, 1, swingpos), step));
            float z;
            if (RopeEndZ(z) && t.Position() == engine::Vec3(0, 1, NextSegmentZ(z)))
                isrise = false;
        } else {
            isrise = false;
        }
    }
    if (m_HoldEnds >= 0 && engine::Time::Now() + 1e-6 >= m_HoldEnds && !BattleServices::PointerHeld())
        EndHold();
    if (BattleServices::PointerWentDown() && Isproduce && m_HoldEnds < 0) {
        Isdown = true;
        InstanNectLevel();
        // After a hold the press may come at once; the tray then goes as soon after it as after a press on
        // a tray that took one from the landing on, out of the way of the throw.
        if (m_HeldPressDue) {
            m_HeldPressDue = false;
            const double at = std::min(m_ReachedAt + kSinkDelay, engine::Time::Now() + kSinkAfterHeldPress);
            m_ReachedAt = at - kSinkDelay;
            InvokeMethod("Wait", static_cast<float>(at - engine::Time::Now()));
        }
        if (m_SinkOnPress) {
            m_SinkOnPress = false;
            SinkForThrow();
        }
    }
    if (m_WallSinking || m_FloorWaits)
        LessonFrame();
}

namespace {
// The z extent of a segment's landing volume (the trigger box on its root), relative to the root.
bool LandingSpan(const engine::SceneObject& segment, float& nearZ, float& farZ) {
    for (engine::BoxCollider* box : segment.GetAll<engine::BoxCollider>()) {
        if (!box->IsTrigger())
            continue;
        const float half = box->Size().z * 0.5f * segment.GetTransform().LocalScale().z;
        nearZ = box->Center().z - half;
        farZ = box->Center().z + half;
        return true;
    }
    return false;
}
} // namespace

float MoveDownControl::NextSegmentZ(float ropeEndZ) const {
    float z = ropeEndZ + Distance;
    // A ball that lies short of this segment's far end would get the next segment overlapping this one, and
    // a hop of a few tenths would reach it: rapid tapping then walks the ball through stacked segments. The
    // next segment therefore never starts before this one ends.
    const engine::SceneObject* next = nextlevel.Get();
    float ownNear, ownFar, nextNear, nextFar;
    if (next && LandingSpan(*Owner(), ownNear, ownFar) && LandingSpan(*next, nextNear, nextFar))
        z = std::max(z, GetTransform().Position().z + ownFar - nextNear);
    return z;
}

void MoveDownControl::InstanNectLevel() {
    engine::SceneObject* next = nextlevel.Get();
    if (!next || !Isproduce || !Isdown || !IsFirst)
        return;
    IsFirst = false;
    float z = 0;
    RopeEndZ(z);
    swingpos = NextSegmentZ(z);
    next->GetTransform().SetPosition(engine::Vec3(0, 0.88f, swingpos));
    isrise = true;
    if (MoveDownControl* m = next->Get<MoveDownControl>())
        m->SwitchOn();
    else
        next->SetActive(true);
}

namespace {
// A child of a segment that brings a group of cubes: a block, the breakable block, a figure.
bool HoldsCubes(engine::SceneObject& child) {
    return child.GetInDescendants<BlockEntity>(true) || child.GetInDescendants<RocketControl>(true);
}
} // namespace

// Each group brings hundreds of cubes and their support probes into the physics world; all of them in one
// frame made that frame several times longer than any other. A group's cubes and probes still come up
// together, so the support rule always sees whole groups; the groups stand apart, so none leans on another.
void MoveDownControl::SwitchOn() {
    std::vector<engine::Ref<engine::SceneObject>> groups;
    for (engine::Transform* t : GetTransform().Children()) {
        engine::SceneObject& child = t->Owner();
        if (child.ActiveSelf() && HoldsCubes(child)) {
            child.SetActive(false);
            groups.emplace_back(&child);
        }
    }
    Owner()->SetActive(true);
    if (!groups.empty())
        StartRoutine(SwitchOnOnePerFrame(std::move(groups)));
}

engine::Routine MoveDownControl::SwitchOnOnePerFrame(std::vector<engine::Ref<engine::SceneObject>> groups) {
    for (size_t i = 0; i < groups.size(); ++i) {
        if (i > 0)
            co_await engine::NextFrame{};
        if (engine::SceneObject* g = groups[i].Get())
            g->SetActive(true);
    }
}
