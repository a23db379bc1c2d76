/*
 * Shows the level list and starts the chosen level. Init stores the data whether or not the panel
 * exists yet, and WillLoadDisplay hands it over, cloning the panel when there is none. This
 * display passes itself as the panel's listener, so choices come back through OnSelectItem and
 * OnClickGoBack. m_Chosen admits one accepted choice per showing.
 */
#include "GameCommon/SceneCommon/Battle/MapList/MapListDisplayController.h"

#include <cstdlib>
#include <string>

#include "GameCommon/Common/DisplayController/DisplayControllerNav.h"
#include "GameCommon/Common/Resource/DisplayDefine.h"
#include "GameCommon/Common/Resource/GameResourceManager.h"
#include "GameCommon/Common/Utility/GameDebug.h"
#include "GameCommon/SceneCommon/Battle/BattleSceneDisplayController.h"
#include "GameCommon/SceneCommon/Battle/BattleSceneUI/BattleUIDisplayController.h"
#include "GameCommon/SceneCommon/Battle/MapList/MapListItem.h"
#include "GameCommon/SceneCommon/Battle/MapList/MapListPanel.h"
#include "GameCommon/SceneCommon/GameApp/Game.h"
#include "engine/core/Scene.h"
#include "engine/prefs/PreferencesStore.h"

HOP_REGISTER(MapListDisplayController)

double MapListDisplayController::lastRequestMapListTime() {
    std::string s = engine::PreferencesStore::Current().GetString(LastRequestMapListTimeKey);
    char* end = nullptr;
    // When strtod finds no number it leaves end at the start of the text, so missing or
    // non-numeric text gives 0, while 12.500000 gives 12.5.
    double v = std::strtod(s.c_str(), &end);
    return end && end != s.c_str() ? v : 0;
}

void MapListDisplayController::lastRequestMapListTime(double value) {
    engine::PreferencesStore::Current().SetString(LastRequestMapListTimeKey, std::to_string(value));
}

BattleSceneDisplayController* MapListDisplayController::battleScene() const {
    return GetInAncestors<BattleSceneDisplayController>();
}

void MapListDisplayController::Init(std::shared_ptr<MapListPanelData> data) {
    m_Data = std::move(data);
    if (MapListPanel* p = panel.Get())
        p->Init(m_Data, this);
}

void MapListDisplayController::WillLoadDisplay() {
    // Each showing opens the choice again; without this, a panel shown a second time would ignore
    // its entries.
    m_Chosen = false;
    if (!panel) {
        MapListPanel* p = ClonePanel<MapListPanel>(DisplayDefine::MapListPanel, "level list panel");
        if (!p)
            return;
        panel = p;
    }
    // The entries are rebuilt on each showing, so changes made to the shared data since the last
    // one appear.
    panel->Init(m_Data, this);
}

void MapListDisplayController::WillHideDisplay() {
    if (MapListPanel* p = panel.Get())
        p->FadeOut();
}

void MapListDisplayController::OnDelete() {
    // The panel is cloned by this display, so it is destroyed here along with its entries.
    if (MapListPanel* p = panel.Get())
        GetScene().Destroy(p->Owner());
    panel = nullptr;
}

void MapListDisplayController::OnSelectItem(MapListItem* item) {
    // One choice per showing: a second press while the level loads does not load it again.
    // A locked entry is not played (its level lies past the configured maximum).
    if (!item || m_Chosen || (item->data() && !item->data()->active))
        return;
    m_Chosen = true;
    Game* game = Game::Instance();
    if (!game)
        return;
    // The profile is moved to the level before loading, so it already names that level when the
    // load begins.
    if (GameUser* u = game->user())
        u->UpdateLevel(item->level());
    game->LoadGame(item->level(), true);
}

void MapListDisplayController::OnClickGoBack() {
    GameDebug::Log("OnClickGoBack");
    if (DisplayControllerNav* nav = parentNav())
        nav->LoadDisplay<BattleUIDisplayController>();
}
