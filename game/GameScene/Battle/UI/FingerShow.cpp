/*
 * The first frame finds an Animator below this object. Each later frame copies the pointer's x and
 * y to the position, keeping the object's own z, and a press plays the click state.
 */
#include "GameScene/Battle/UI/FingerShow.h"

#include "GameScene/Battle/Core/BattleServices.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Animator.h"

HOP_REGISTER(FingerShow)

void FingerShow::OnFirstFrame() {
    m_Animator = Owner()->GetInDescendants<engine::Animator>(true);
}

void FingerShow::OnFrame() {
    engine::Vec2 p = BattleServices::PointerPosition();
    GetTransform().SetPosition(engine::Vec3(p.x, p.y, GetTransform().Position().z));
    if (BattleServices::PointerWentDown()) {
        engine::LogInfo("OnPointerDown");
        if (engine::Animator* a = m_Animator.Get())
            a->Play("Click");
    }
}
