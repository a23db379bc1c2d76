/*
 * Holds a block's cubes at rest, works out which cubes support which, and takes the block apart
 * when it bursts. RestOnNeighbours answers from a grid that BuildLattice makes for the frame and
 * links cube and supports both ways; cubes that are queued after losing their supports are handled
 * in OnPhysicsStep. A burst runs from OnDestroyTrigger through BeDestroy to DestroyChilds, whose
 * end callback starts SetChildsDrop. These routines spread over frames, so they and the callbacks
 * reach objects through refs.
 */
#include "GameScene/Battle/Core/BlockEntity.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "GameCommon/Anim/DelayAction.h"
#include "GameCommon/Common/Utility/GameDebug.h"
#include "GameCommon/SceneCommon/Battle/BattleCore/ColliderTrigger.h"
#include "GameScene/Battle/Core/BallEntity.h"
#include "GameScene/Battle/Core/BattleServices.h"
#include "GameScene/Battle/Core/CubeEntity.h"
#include "GameScene/Battle/Core/HoppingBattleController.h"
#include "GameScene/Battle/Core/ImpactFeedback.h"
#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/ParticleSystem.h"

HOP_REGISTER(BlockEntity)

void BlockEntity::Reflect(engine::FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("getScore", getScore);
    v.Field("normalObj", normalObj);
    v.Field("destroyTriggers", destroyTriggers);
    v.Field("isChildsKinematic", isChildsKinematic);
    v.Field("airWalls", airWalls);
    v.Field("burstFXPref", burstFXPref);
    v.Field("burstLeft", burstLeft);
}

// The cubes hang under normalObj when it is set, otherwise directly under the block. Code that
// walks or counts cubes goes through here, so child indices refer to the same list everywhere.
engine::Transform& BlockEntity::CubeParent() const {
    if (engine::SceneObject* n = normalObj.Get())
        return n->GetTransform();
    return GetTransform();
}

namespace {
// Collider and body are each optional. Letting a cube go runs through CubeEntity::Release rather
// than a bare SetKinematic(false), so keep that path when changing how cubes fall.
void SetCube(engine::Transform& cube, bool trigger, bool kinematic) {
    if (engine::Collider* c = cube.Owner().Get<engine::Collider>())
        c->SetTrigger(trigger);
    if (engine::RigidBody* r = cube.Owner().Get<engine::RigidBody>()) {
        if (kinematic)
            r->SetKinematic(true);
        else
            CubeEntity::Release(*r);
    }
}

// For a unit quaternion, x, y and z near zero leave w at 1 or -1, and both mean no rotation. Only
// then does an axis-aligned bounding box match the cube's own box, which the overlap test relies
// on.
bool Unturned(const engine::Transform& t) {
    const engine::Quat q = t.Rotation();
    return std::fabs(q.x) < 1e-6f && std::fabs(q.y) < 1e-6f && std::fabs(q.z) < 1e-6f;
}

// How far two boxes overlap along each axis (negative: apart).
engine::Vec3 Overlap(const engine::Bounds& a, const engine::Bounds& b) {
    // Spans 0 to 1 and 0.9 to 1.9 on an axis give 1 - 0.9 = 0.1; spans 0 to 1 and 1.2 to 2.2 give
    // -0.2, a gap.
    const engine::Vec3 lo = engine::Vec3::Max(a.Min(), b.Min()), hi = engine::Vec3::Min(a.Max(), b.Max());
    return hi - lo;
}

// Boxes count as overlapping when the shapes (a hair smaller than the boxes) overlap by more than the depth
// of an entry; these margins put the cases that are certain well clear of that line.
constexpr float kApart = 1e-5f; // on some axis no more than this: the shapes cannot touch
constexpr float kDeep = 1e-3f;  // on every axis more than this: they touch whatever the rounding
} // namespace

// Collects the resting cubes with their world boxes, sizes a grid over their centres, then threads
// each cube into the list of its cell. Lists are chained by index, with -1 as the end.
void BlockEntity::BuildLattice() {
    m_Lattice.clear();
    engine::Transform& parent = CubeParent();
    // Frame and pose are noted before the early return below, so a block with no resting cubes
    // also counts as built and is not scanned again for each question in the frame.
    m_LatticeFrame = engine::Time::FrameCount();
    m_LatticeParentPosition = parent.Position();
    m_LatticeParentRotation = parent.Rotation();
    engine::Vec3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
    m_LatticeReach = engine::Vec3::Zero();
    for (engine::Transform* child : parent.Children()) {
        engine::SceneObject& o = child->Owner();
        if (!o.ActiveInHierarchy())
            continue;
        CubeEntity* cube = o.Get<CubeEntity>();
        engine::Collider* col = o.Get<engine::Collider>();
        engine::RigidBody* body = o.Get<engine::RigidBody>();
        // Only cubes that can hold another one up enter the grid: switched on, kinematic, unturned
        // and on a block cube layer. A cube already let go fails the kinematic test.
        if (!cube || !col || !col->Enabled() || !body || !body->IsKinematic() || !Unturned(*child) ||
            !engine::Layers::InMask(o.Layer(), HoppingBattleController::layerBlockCubeMask()))
            continue;
        const engine::Bounds b = col->GetBounds();
        m_Lattice.push_back({cube, b});
        m_LatticeReach = engine::Vec3::Max(m_LatticeReach, b.extents);
        lo = engine::Vec3::Min(lo, b.center);
        hi = engine::Vec3::Max(hi, b.center);
    }
    m_LatticeHead.clear();
    m_LatticeNext.assign(m_Lattice.size(), -1);
    if (m_Lattice.empty())
        return;
    // The first cube sets the cell size, with a floor that prevents division by zero for a flat
    // box. Cubes of other sizes are still allowed, because the search widens its box by the
    // largest half size.
    m_LatticeCell = engine::Vec3::Max(m_Lattice.front().bounds.Size(), {1e-3f, 1e-3f, 1e-3f});
    m_LatticeOrigin = lo;
    const engine::Vec3 span = hi - lo;
    const float spans[3] = {span.x / m_LatticeCell.x, span.y / m_LatticeCell.y, span.z / m_LatticeCell.z};
    // Cubes 1 wide with centres at 0, 1 and 2 span 2, which gives 3 cells. The cap bounds the
    // table along each axis.
    for (int a = 0; a < 3; ++a)
        m_LatticeSize[a] = std::min(4096, static_cast<int>(spans[a]) + 1);
    m_LatticeHead.assign(static_cast<size_t>(m_LatticeSize[0]) * m_LatticeSize[1] * m_LatticeSize[2], -1);
    for (size_t i = 0; i < m_Lattice.size(); ++i) {
        // Never negative, since the origin is the smallest centre on each axis, so the casts below
        // round down. The upper clamp keeps the index inside the head table.
        const engine::Vec3 d = m_Lattice[i].bounds.center - m_LatticeOrigin;
        const int x = std::min(m_LatticeSize[0] - 1, static_cast<int>(d.x / m_LatticeCell.x));
        const int y = std::min(m_LatticeSize[1] - 1, static_cast<int>(d.y / m_LatticeCell.y));
        const int z = std::min(m_LatticeSize[2] - 1, static_cast<int>(d.z / m_LatticeCell.z));
        int& head = m_LatticeHead[(static_cast<size_t>(z) * m_LatticeSize[1] + y) * m_LatticeSize[0] + x];
        // New cubes go to the front: if cubes 0, 1 and 2 share a cell, its head ends as 2,
        // followed by 1, 0 and -1.
        m_LatticeNext[i] = head;
        head = static_cast<int>(i);
    }
}

bool BlockEntity::RestOnNeighbours(CubeEntity& cube, const engine::Bounds& probe) {
    if (!Unturned(cube.GetTransform()))
        return false;
    engine::Transform& parent = CubeParent();
    // The stored boxes are in world space, so a parent that moved or turned within the frame makes
    // them stale and forces a rebuild.
    if (m_LatticeFrame != engine::Time::FrameCount() || !(parent.Position() == m_LatticeParentPosition) ||
        !(parent.Rotation() == m_LatticeParentRotation))
        BuildLattice();
    if (m_Lattice.empty())
        return false;
    // The cells of the cubes that can reach the probe: a cube's centre lies within its half size of the box.
    int from[3], to[3];
    // With origin 0, cell size 1 and reach 0.5, a probe from 2 to 3 looks for centres from 1.5 to
    // 3.5, that is in cells 1 to 3.
    const engine::Vec3 lo = probe.Min() - m_LatticeReach - m_LatticeOrigin,
                       hi = probe.Max() + m_LatticeReach - m_LatticeOrigin;
    const float los[3] = {lo.x / m_LatticeCell.x, lo.y / m_LatticeCell.y, lo.z / m_LatticeCell.z};
    const float his[3] = {hi.x / m_LatticeCell.x, hi.y / m_LatticeCell.y, hi.z / m_LatticeCell.z};
    for (int a = 0; a < 3; ++a) {
        from[a] = std::max(0, static_cast<int>(std::floor(los[a])));
        // Needs floor, not a cast: an upper end at -0.5 becomes -1 and falls below from, which
        // ends the search, whereas a cast would give cell 0.
        to[a] = std::min(m_LatticeSize[a] - 1, static_cast<int>(std::floor(his[a])));
        if (from[a] > to[a])
            return false;
    }
    constexpr int kMostUnder = 8; // a probe reaching into more is left to itself
    CubeEntity* under[kMostUnder];
    int count = 0;
    for (int z = from[2]; z <= to[2]; ++z)
        for (int y = from[1]; y <= to[1]; ++y)
            for (int x = from[0]; x <= to[0]; ++x)
                for (int i =
                         m_LatticeHead[(static_cast<size_t>(z) * m_LatticeSize[1] + y) * m_LatticeSize[0] +
                                       x];
                     i >= 0; i = m_LatticeNext[i]) {
                    const LatticeCube& n = m_Lattice[i];
                    const engine::Vec3 o = Overlap(probe, n.bounds);
                    const float least = std::min({o.x, o.y, o.z});
                    if (least <= kApart)
                        continue;
                    // The grid is of the frame's first question: a cube may have gone or been let go since.
                    CubeEntity* c = n.cube.Get();
                    if (c == &cube || !c || !c->Owner()->ActiveInHierarchy())
                        continue;
                    const engine::RigidBody* body = c->Owner()->Get<engine::RigidBody>();
                    // The count test also guards the array: a ninth neighbour returns here before
                    // anything is written past under[7].
                    if (least <= kDeep || count == kMostUnder || !body || !body->IsKinematic())
                        return false; // grazing, too many, or one that falls: left to the probe
                    under[count++] = c;
                }
    if (count == 0)
        return false;
    // Links are written only after the whole search has succeeded, so a false answer leaves no
    // half-made support behind. Each neighbour lists the cube as resting on it, and the cube lists
    // its neighbours and their number.
    for (int i = 0; i < count; ++i) {
        under[i]->m_Resting.emplace_back(&cube);
        cube.m_Under.emplace_back(under[i]);
    }
    cube.m_Supports = count;
    return true;
}

void BlockEntity::QueueDetecter(CubeEntity& cube) {
    m_WantDetecter.emplace_back(&cube);
}

void BlockEntity::OnPhysicsStep() {
    if (m_WantDetecter.empty())
        return;
    // The list is moved out first, so a cube queued while this loop runs goes into the emptied
    // member and waits for the next step without disturbing the iteration.
    std::vector<engine::Ref<CubeEntity>> wanted = std::move(m_WantDetecter);
    m_WantDetecter.clear();
    for (auto& ref : wanted) {
        CubeEntity* cube = ref.Get();
        if (!cube || cube->m_HasDetecter || !cube->Owner()->ActiveInHierarchy())
            continue;
        // A cube that has itself been let go since it was queued is no longer kinematic and needs
        // no detecter.
        engine::RigidBody* body = cube->m_Rigidbody.Get();
        if (!body || !body->IsKinematic())
            continue;
        // A neighbour let go and switched off before a probe could see it fall away would have stayed in
        // that probe's list (leaving the world ends its contacts without a word): the cube goes on resting.
        const bool leftUnseen = std::any_of(cube->m_Under.begin(), cube->m_Under.end(), [](auto& n) {
            const CubeEntity* c = n.Get();
            return !c || !c->Owner()->ActiveInHierarchy();
        });
        if (!leftUnseen)
            cube->CreateDetecter(true);
    }
}

void BlockEntity::OnCreate() {
    m_State = BlockEntityState::State_Normal;
    engine::Transform& parent = CubeParent();
    for (engine::Transform* child : std::vector<engine::Transform*>(parent.Children())) {
        // Every cube starts as a kinematic trigger, even when isChildsKinematic is false; that
        // setting only lets the cubes go a second later.
        SetCube(*child, true, true);
        if (!child->Owner().Get<CubeEntity>())
            child->Owner().Add<CubeEntity>();
    }
    if (!isChildsKinematic) {
        // The block may be destroyed within that second, so the delayed action holds a ref and
        // checks it instead of using this.
        engine::Ref<BlockEntity> self(this);
        DelayAction::DelayDo(1.f, [self] {
            BlockEntity* b = self.Get();
            if (!b)
                return;
            for (engine::Transform* child : std::vector<engine::Transform*>(b->CubeParent().Children()))
                SetCube(*child, false, false);
        });
    }
    engine::Ref<BlockEntity> self(this);
    // Assignment replaces the handler a trigger had before, so a trigger listed here reports to
    // this block alone.
    for (auto& t : destroyTriggers)
        if (ColliderTrigger* trig = t.Get())
            trig->onTriggerEnter = [self](engine::Collider* other) {
                if (BlockEntity* b = self.Get())
                    b->OnDestroyTrigger(other);
            };
}

void BlockEntity::OnDestroyTrigger(engine::Collider* other) {
    engine::SceneObject* o = other ? other->Owner() : nullptr;
    if (!o || o->Layer() != HoppingBattleController::layerPlayer())
        return;
    // An object on the player layer without a BallEntity still bursts the block; BeDestroy accepts
    // null and then picks a blow position of its own.
    BeDestroy(o->Get<BallEntity>());
}

void BlockEntity::OnTriggerEntered(engine::Collider& other) {
    if (other.Owner() && other.Owner()->Layer() == HoppingBattleController::layerPlayer())
        DisactiveAirWall();
}

void BlockEntity::DisactiveAirWall() {
    if (!m_AirWallActive)
        return;
    // Cleared before the walls go, so later touches return early. The wall's whole object is
    // switched off, not just its collider.
    m_AirWallActive = false;
    for (auto& w : airWalls)
        if (engine::BoxCollider* c = w.Get())
            c->Owner()->SetActive(false);
}

// The step comes to 1 / (1 - burstLeft), where burstLeft is the share that stays. With n = 8 and
// burstLeft 0.5 the step is 2, and the strict comparison picks indices 2, 4 and 6. At burstLeft 1
// the step is infinite and nothing is picked; with n = 0 the loop does not run.
std::vector<int> BlockEntity::VanishingChildren(int n, float burstLeft, float* stepOut) {
    float step = static_cast<float>(n) / ((1.f - burstLeft) * static_cast<float>(n));
    if (stepOut)
        *stepOut = step;
    std::vector<int> out;
    float acc = 0;
    for (int i = 0; i < n; ++i) {
        acc += 1;
        if (acc > step) {
            out.push_back(i);
            acc -= step;
        }
    }
    return out;
}

void BlockEntity::BeDestroy(BallEntity* ball) {
    m_State = BlockEntityState::State_Destroied;
    ImpactFeedback* feedback = ImpactFeedback::Of(battleController());
    // The blow comes from the ball, or from in front of the block when no ball is known.
    m_BlowFrom = ball ? ball->GetTransform().Position() : GetTransform().Position() - engine::Vec3(0, 0, 1);
    if (normalObj && burstFXPref) {
        engine::CloneOptions o;
        o.parent = Owner();
        if (engine::SceneObject* fx = burstFXPref.Instantiate(o)) {
            engine::BoxCollider* box = boxCollider();
            float h = box ? box->GetBounds().Size().y : 0;
            engine::Vec3 p = GetTransform().Position();
            fx->GetTransform().SetPosition(engine::Vec3(p.x, h, p.z));
            if (auto* ps = fx->GetInDescendants<engine::ParticleSystem>())
                ps->Play();
            GetScene().DestroyAfter(fx, 2.5f);
        }
    }
    // With burstLeft at 0 or below, no cubes are hidden or dropped one by one; feedback, sound and
    // the delayed removal of the block still happen.
    if (burstLeft > 0) {
        engine::Transform& parent = CubeParent();
        int n = parent.ChildCount();
        float step = 0;
        std::vector<int> idx = VanishingChildren(n, burstLeft, &step);
        std::vector<engine::Ref<engine::SceneObject>> list;
        // Indices are only good while the child list stays as it is, so they become object refs
        // before the work spreads over several frames.
        for (int i : idx)
            list.emplace_back(&parent.Child(i)->Owner());
        char buf[48];
        std::snprintf(buf, sizeof buf, "%g", step);
        GameDebug::LogError("childCount:" + std::to_string(n) +
                            "  destroyedCount:" + std::to_string(list.size()) + "  inter:" + buf);
        engine::Ref<BlockEntity> self(this);
        if (feedback)
            feedback->OnHit(ImpactFeedback::Hit::Burst, GetTransform().Position(),
                            static_cast<int>(list.size()));
        // The drop is started from the end callback, so the remaining cubes are let go only after
        // the chosen ones have been hidden.
        StartRoutine(DestroyChilds(std::move(list), [self] {
            if (BlockEntity* b = self.Get())
                b->StartRoutine(b->SetChildsDrop());
        }));
    } else if (feedback)
        feedback->OnHit(ImpactFeedback::Hit::Burst, GetTransform().Position());
    BattleServices::PlayBattleSound("sound_blocks", GetTransform().Position());
    GetScene().DestroyAfter(Owner(), 2.2f);
}

engine::Routine BlockEntity::DestroyChilds(std::vector<engine::Ref<engine::SceneObject>> list,
                                           Callback onEnd) {
    // Ten cubes give an interval of 3 and pauses after indices 3, 6 and 9, so the batches hold 4,
    // 3 and 3. The minimum of 1 avoids dividing by zero below three cubes. An empty list goes
    // straight to onEnd, so the drop still follows.
    const int count = static_cast<int>(list.size());
    const int interval = std::max(1, count / 3);
    int last = 0;
    for (int i = 0; i < count; ++i) {
        // A cube may have been destroyed during an earlier pause; its ref is then empty and the
        // entry is skipped.
        if (engine::SceneObject* o = list[i].Get()) {
            // The cube leaves as a piece of debris rather than vanishing.
            if (ImpactFeedback* feedback = ImpactFeedback::Of(battleController());
                feedback && o->ActiveInHierarchy())
                feedback->Debris(*o, m_BlowFrom);
            o->SetActive(false);
        }
        int b = i / interval;
        if (b > last) {
            last = b;
            co_await engine::NextFrame{};
        }
    }
    list.clear();
    if (onEnd)
        onEnd();
}

engine::Routine BlockEntity::SetChildsDrop() {
    co_await engine::NextFrame{};
    // Taken once, so the batch size stays fixed: 64 children give an interval of 21 and pauses
    // after indices 21, 42 and 63.
    const int m = CubeParent().ChildCount();
    const int interval = std::max(1, m / 3);
    int last = 0;
    // The count is read again on each pass, because children may leave the parent during a pause
    // and an old count could then run past the end.
    for (int i = 0; i < CubeParent().ChildCount(); ++i) {
        SetCube(*CubeParent().Child(i), false, false);
        int b = i / interval;
        if (b > last) {
            last = b;
            co_await engine::NextFrame{};
        }
    }
}
