#include "GameScene/Battle/Core/CubeEntity.h"

#include "GameScene/Battle/Core/BallEntity.h"
#include "GameScene/Battle/Core/BlockEntity.h"
#include "GameScene/Battle/Core/HoppingBattleController.h"
#include "GameScene/Battle/Core/ImpactFeedback.h"
#include "GameScene/Battle/Core/OverlapDetecter.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Contact.h"
#include "engine/physics/RigidBody.h"

HOP_REGISTER(CubeEntity)

void CubeEntity::Reflect(engine::FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("checkDir", checkDir);
    v.Field("detecterColSize", detecterColSize);
}

OverlapDetecter* CubeEntity::detecter() const {
    return m_Detecter.Get();
}
BlockEntity* CubeEntity::block() const {
    return m_Block.Get();
}

void CubeEntity::OnFirstFrame() {
    m_Rigidbody = Owner()->Get<engine::RigidBody>();
    m_Collider = Owner()->Get<engine::Collider>();
    m_Block = Owner()->GetInAncestors<BlockEntity>();
    if (checkDir == CheckDir::none)
        return;
    // The probe: one local unit spans the cube's full size, placed at the middle of the checked face.
    engine::Collider* first = Owner()->GetInDescendants<engine::Collider>();
    engine::Bounds b =
        first ? first->GetBounds() : engine::Bounds{GetTransform().Position(), {0.5f, 0.5f, 0.5f}};
    engine::Vec3 s = b.Size();
    engine::Vec3 l = GetTransform().LossyScale();
    m_DetecterScaled = l.x > 0 && l.y > 0 && l.z > 0;
    if (m_DetecterScaled)
        m_DetecterScale = engine::Vec3(s.x / l.x, s.y / l.y, s.z / l.z);
    engine::Vec3 c = GetTransform().Position();
    engine::Vec3 p = c;
    switch (checkDir) {
    case CheckDir::up:
        p = engine::Vec3(c.x, b.Max().y, c.z);
        break;
    case CheckDir::right:
        p = engine::Vec3(b.Max().x, c.y, c.z);
        break;
    case CheckDir::down:
        p = engine::Vec3(c.x, b.Min().y, c.z);
        break;
    case CheckDir::left:
        p = engine::Vec3(b.Min().x, c.y, c.z);
        break;
    default:
        break;
    }
    // A probe that would only count resting neighbours of the block is not needed yet.
    if (BlockEntity* block = m_Block.Get(); block && m_DetecterScaled) {
        const engine::Bounds probe{p, engine::Vec3::Scale(detecterColSize, s) * 0.5f};
        if (block->RestOnNeighbours(*this, probe)) {
            m_DetecterPosition = GetTransform().InverseTransformPoint(p);
            return;
        }
    }
    m_DetecterPosition = p;
    CreateDetecter(false);
}

void CubeEntity::CreateDetecter(bool local) {
    engine::SceneObject* probe = GetScene().CreateObject("DownChecker");
    OverlapDetecter* det = probe->Add<OverlapDetecter>();
    det->checkLayer = HoppingBattleController::layerBlockCubeMask();
    probe->GetTransform().SetParent(&GetTransform(), false);
    m_Detecter = det;
    m_HasDetecter = true;
    WakeFrameHook(); // the probe is what the frame hook reads
    probe->GetTransform().SetLocalRotation(engine::Quat::Identity());
    if (m_DetecterScaled)
        probe->GetTransform().SetLocalScale(m_DetecterScale);
    if (local)
        probe->GetTransform().SetLocalPosition(m_DetecterPosition);
    else
        probe->GetTransform().SetPosition(m_DetecterPosition);
    engine::BoxCollider* box = probe->Add<engine::BoxCollider>();
    box->SetSize(detecterColSize);
    box->SetTrigger(true);
}

void CubeEntity::Release(engine::RigidBody& body) {
    const bool resting = body.IsKinematic();
    body.SetKinematic(false);
    // A cube let go while switched off (a vanished one) had already left its neighbours' probes without a
    // word: they go on counting it, so nothing changes for them.
    if (!resting || !body.Owner()->ActiveInHierarchy())
        return;
    CubeEntity* cube = body.Owner()->Get<CubeEntity>();
    if (!cube)
        return;
    std::vector<engine::Ref<CubeEntity>> above = std::move(cube->m_Resting);
    cube->m_Resting.clear();
    for (auto& ref : above)
        if (CubeEntity* c = ref.Get())
            c->LoseSupport();
}

void CubeEntity::LoseSupport() {
    if (m_Supports > 0 && --m_Supports == 0)
        if (BlockEntity* b = m_Block.Get())
            b->QueueDetecter(*this);
}

bool CubeEntity::ShouldRelease() {
    if (!m_HasDetecter)
        return false; // resting on a neighbour that rests: nothing to sense yet
    RetireDetecterOnceReleased();
    BattleController* bc = battleController();
    if (!bc || !bc->GameStarted() || checkDir == CheckDir::none)
        return false;
    engine::RigidBody* r = m_Rigidbody.Get();
    if (!r || !r->IsKinematic())
        return false;
    OverlapDetecter* det = m_Detecter.Get();
    return det && det->overlapCollidersCount() <= 1;
}

void CubeEntity::RetireDetecterOnceReleased() {
    engine::RigidBody* r = m_Rigidbody.Get();
    OverlapDetecter* det = m_Detecter.Get();
    if (r && !r->IsKinematic() && det && det->Owner()->ActiveSelf())
        det->Owner()->SetActive(false);
}

void CubeEntity::OnFrame() {
    // Resting on a neighbour that rests, the cube has nothing to sense until its probe is made.
    if (!m_HasDetecter) {
        SleepFrameHook();
        return;
    }
    if (ShouldRelease()) {
        Release(*m_Rigidbody);
        return;
    }
    // Let go and its probe retired, it never has anything to do again (unless a probe is made for it).
    engine::RigidBody* r = m_Rigidbody.Get();
    OverlapDetecter* det = m_Detecter.Get();
    if (r && !r->IsKinematic() && (!det || !det->Owner()->ActiveSelf()))
        SleepFrameHook();
}

void CubeEntity::BeHit(BallEntity* ball) {
    if (engine::RigidBody* r = m_Rigidbody ? m_Rigidbody.Get() : Owner()->Get<engine::RigidBody>()) {
        Release(*r);
        r->AddImpulse((GetTransform().Position() - ball->GetTransform().Position()) *
                      ball->moveVec().Magnitude() * ball->hitCubeFactor);
        GetScene().DestroyAfter(Owner(), 3.f);
        if (ImpactFeedback* feedback = ImpactFeedback::Of(battleController()))
            feedback->OnHit(ImpactFeedback::Hit::Graze, GetTransform().Position());
    }
    if (m_OnBehit)
        m_OnBehit();
}

void CubeEntity::OnCollisionEntered(const engine::Contact& contact) {
    engine::SceneObject* o = contact.otherObject;
    if (!o || o->Layer() != HoppingBattleController::layerPlayer())
        return;
    // A solid cube touched by the ball opens the walls as well, so this does not depend on the
    // ball entering the block's own trigger.
    if (BlockEntity* b = m_Block.Get())
        b->DisactiveAirWall();
}
