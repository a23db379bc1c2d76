#include "GameScene/Battle/Core/BlockEntity.h"

#include <algorithm>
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
#include "engine/core/Scene.h"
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

engine::Transform& BlockEntity::CubeParent() const {
    if (engine::SceneObject* n = normalObj.Get())
        return n->GetTransform();
    return GetTransform();
}

namespace {
void SetCube(engine::Transform& cube, bool trigger, bool kinematic) {
    if (engine::Collider* c = cube.Owner().Get<engine::Collider>())
        c->SetTrigger(trigger);
    if (engine::RigidBody* r = cube.Owner().Get<engine::RigidBody>())
        r->SetKinematic(kinematic);
}
} // namespace

void BlockEntity::OnCreate() {
    m_State = BlockEntityState::State_Normal;
    engine::Transform& parent = CubeParent();
    for (engine::Transform* child : std::vector<engine::Transform*>(parent.Children())) {
        SetCube(*child, true, true);
        if (!child->Owner().Get<CubeEntity>())
            child->Owner().Add<CubeEntity>();
    }
    if (!isChildsKinematic) {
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
    BeDestroy(o->Get<BallEntity>());
}

void BlockEntity::OnTriggerEntered(engine::Collider& other) {
    if (other.Owner() && other.Owner()->Layer() == HoppingBattleController::layerPlayer())
        DisactiveAirWall();
}

void BlockEntity::DisactiveAirWall() {
    if (!m_AirWallActive)
        return;
    m_AirWallActive = false;
    for (auto& w : airWalls)
        if (engine::BoxCollider* c = w.Get())
            c->Owner()->SetActive(false);
}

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
    if (burstLeft > 0) {
        engine::Transform& parent = CubeParent();
        int n = parent.ChildCount();
        float step = 0;
        std::vector<int> idx = VanishingChildren(n, burstLeft, &step);
        std::vector<engine::Ref<engine::SceneObject>> list;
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
    const int count = static_cast<int>(list.size());
    const int interval = std::max(1, count / 3);
    int last = 0;
    for (int i = 0; i < count; ++i) {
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
    const int m = CubeParent().ChildCount();
    const int interval = std::max(1, m / 3);
    int last = 0;
    for (int i = 0; i < CubeParent().ChildCount(); ++i) {
        SetCube(*CubeParent().Child(i), false, false);
        int b = i / interval;
        if (b > last) {
            last = b;
            co_await engine::NextFrame{};
        }
    }
}
