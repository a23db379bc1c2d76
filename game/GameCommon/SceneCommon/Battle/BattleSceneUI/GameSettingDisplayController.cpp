/*
 * Runs the settings panel through its showings. The first load clones the panel and later loads
 * reuse it. A hide only fades it out, and deletion destroys the clone's whole object.
 */
#include "GameCommon/SceneCommon/Battle/BattleSceneUI/GameSettingDisplayController.h"

#include "GameCommon/Common/Resource/DisplayDefine.h"
#include "GameCommon/Common/Resource/GameResourceManager.h"
#include "GameCommon/Common/Utility/GameDebug.h"
#include "GameCommon/SceneCommon/Battle/BattleSceneUI/SettingUI.h"
#include "engine/core/Scene.h"

HOP_REGISTER(GameSettingDisplayController)

void GameSettingDisplayController::WillLoadDisplay() {
    if (!m_Panel) {
        SettingUI* p = ClonePanel<SettingUI>(DisplayDefine::SettingPanel, "settings panel");
        if (!p)
            return;
        p->SetController(this);
        m_Panel = p;
    }
    // Runs on each showing, not just after cloning, so the toggles return to the stored settings.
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
