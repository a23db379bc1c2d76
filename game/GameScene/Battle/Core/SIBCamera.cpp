/*
 * The first frame stores the object's own height, and later frames copy only x and z from the hub,
 * so the hub's vertical movement does not reach the camera.
 */
#include "GameScene/Battle/Core/SIBCamera.h"

#include "GameScene/Battle/Core/HoppingBattleController.h"
#include "GameScene/Battle/Core/PlayerControl.h"
#include "engine/core/SceneObject.h"

HOP_REGISTER(SIBCamera)

HoppingBattleController* SIBCamera::battleController() {
    // The search is repeated until a controller is found, then cached.
    if (!m_BattleController)
        m_BattleController = Owner()->GetInAncestors<HoppingBattleController>();
    return m_BattleController.Get();
}

void SIBCamera::OnFirstFrame() {
    m_PosY = GetTransform().Position().y;
}

void SIBCamera::OnFrame() {
    HoppingBattleController* c = battleController();
    PlayerControl* hub = c ? c->playerControl() : nullptr;
    if (!hub)
        return;
    engine::Vec3 p = hub->GetTransform().Position();
    GetTransform().SetPosition(engine::Vec3(p.x, m_PosY, p.z));
}
