/*
 * Joins the HUD panel to the rest of the game. The battle controller and the panel may come in
 * either order: Init stores the controller and passes it to a panel that exists, and
 * WillLoadDisplay passes the stored one to the panel it has just cloned. The panel's buttons come
 * back through IBattleMainUI, where they either reload the level through Game or load another
 * display on the parent stack.
 */
#include "GameCommon/SceneCommon/Battle/BattleSceneUI/BattleUIDisplayController.h"

#include <algorithm>
#include <memory>

#include "GameCommon/Common/DisplayController/DisplayControllerNav.h"
#include "GameCommon/Common/Resource/DisplayDefine.h"
#include "GameCommon/Common/Resource/GameResourceManager.h"
#include "GameCommon/Common/Utility/GameDebug.h"
#include "GameCommon/SceneCommon/Battle/BattleCore/BattleController.h"
#include "GameCommon/SceneCommon/Battle/BattleSceneDisplayController.h"
#include "GameCommon/SceneCommon/Battle/BattleSceneUI/BattleMainUI.h"
#include "GameCommon/SceneCommon/Battle/BattleSceneUI/GameSettingDisplayController.h"
#include "GameCommon/SceneCommon/Battle/MapList/MapListDisplayController.h"
#include "GameCommon/SceneCommon/GameApp/Game.h"
#include "engine/core/Scene.h"

HOP_REGISTER(BattleUIDisplayController)

BattleSceneDisplayController* BattleUIDisplayController::battleScene() const {
    return GetInAncestors<BattleSceneDisplayController>();
}

void BattleUIDisplayController::Init(BattleController* battleController) {
    m_BattleController = battleController;
    if (BattleMainUI* p = m_Panel.Get())
        p->Init(battleController);
}

// The panel is cloned once and kept, so a later load only hands it the controller again. If
// cloning fails, m_Panel stays null and the next load tries again.
void BattleUIDisplayController::WillLoadDisplay() {
    if (!m_Panel) {
        BattleMainUI* p = ClonePanel<BattleMainUI>(DisplayDefine::BattlePanel, "HUD panel");
        if (!p)
            return;
        // From here on the panel holds a plain pointer to this display; OnDelete destroys the
        // panel, which keeps that pointer from outliving its target.
        p->uiListener = this;
        m_Panel = p;
    }
    m_Panel->Init(m_BattleController.Get());
}

void BattleUIDisplayController::OnDelete() {
    if (BattleMainUI* p = m_Panel.Get())
        GetScene().Destroy(p->Owner());
    // With the reference cleared, a later load would clone a new panel.
    m_Panel = nullptr;
}

// Does the same as OnClickRestart: the current level is loaded again, with no change of level
// first.
void BattleUIDisplayController::OnClickGoBack() {
    if (Game* g = Game::Instance())
        g->LoadCurLevelGame();
}

void BattleUIDisplayController::OnClickRestart() {
    if (Game* g = Game::Instance())
        g->LoadCurLevelGame();
}

void BattleUIDisplayController::OnClickLevelList() {
    GameDebug::Log("OnClickLevelList");
    DisplayControllerNav* nav = parentNav();
    if (!nav)
        return;
    // The display is loaded first and gets its entries only at the end through Init, so it must
    // cope with having no data until then.
    auto* list = nav->LoadDisplay<MapListDisplayController>(std::string(), true, nullptr, false);
    const int maxLevel = Game::maxLevel();
    // The list has at least ten entries. With a maxLevel of 3 it shows levels 1 to 10, of which 1
    // to 3 are active; with 14 it shows 14, all active.
    const int n = std::max(10, maxLevel);
    auto data = std::make_shared<MapListPanelData>();
    // Without a user the list is still built, with no stars and no entry marked as current.
    GameUser* user = Game::Instance() ? Game::Instance()->user() : nullptr;
    for (int level = 1; level <= n; ++level) {
        auto item = std::make_shared<MapListItemData>();
        item->level = level;
        item->active = level <= maxLevel;
        item->star = user ? user->GetStar(level) : 0;
        item->current = user && user->level() == level;
        data->itemDatas.push_back(item);
    }
    if (list)
        list->Init(data);
}

void BattleUIDisplayController::OnClickSetting() {
    if (DisplayControllerNav* nav = parentNav())
        nav->LoadDisplay<GameSettingDisplayController>(std::string(), true, nullptr, false);
}

void BattleUIDisplayController::SkipToNextLevel() {
    GameDebug::Log("跳到下一关");
    if (Game* g = Game::Instance()) {
        g->NextLevel();
        g->LoadCurLevelGame();
    }
}
