#include "GameCommon/SceneCommon/Battle/BattleSceneUI/GameSettingDisplayController.h"

#include "GameCommon/Common/Resource/DisplayDefine.h"
#include "GameCommon/Common/Resource/GameResourceManager.h"
#include "GameCommon/Common/Utility/GameDebug.h"
#include "GameCommon/SceneCommon/Battle/BattleSceneUI/SettingUI.h"
#include "engine/core/Scene.h"

namespace {
engine::CloneOptions ChildOf(engine::SceneObject* parent) {
    engine::CloneOptions o;
    o.parent = parent;
    return o;
}
} // namespace

HOP_REGISTER(GameSettingDisplayController)

void GameSettingDisplayController::WillLoadDisplay() {
    if (!m_Panel) {
        engine::SceneObject* clone = engine::Instantiate(
            GameResourceManager::LoadTemplate(DisplayDefine::SettingPanel), ChildOf(Owner()));
        SettingUI* p = clone ? clone->Get<SettingUI>() : nullptr;
        if (!p) {
            GameDebug::LogError("the settings panel " + DisplayDefine::SettingPanel + " cannot be loaded");
            if (clone)
                GetScene().Destroy(clone);
            return;
        }
        p->SetController(this);
        m_Panel = p;
    }
    m_Panel->Init();
}

void GameSettingDisplayController::WillHideDisplay() {
    if (SettingUI* p = m_Panel.Get())
        p->FadeOut();
}

void GameSettingDisplayController::OnDelete() {
    if (SettingUI* p = m_Panel.Get())
        GetScene().Destroy(p->Owner());
    m_Panel = nullptr;
}
