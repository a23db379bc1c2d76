/*
 * Builds the level list by cloning a template row for each data entry, and passes row clicks and
 * the back action to the listener. Init may run again: it destroys the earlier rows before it
 * makes new ones. Once the rows exist, it arranges the grid and scrolls to the player's level.
 */
#include "GameCommon/SceneCommon/Battle/MapList/MapListPanel.h"

#include <exception>
#include <string>

#include "GameCommon/Common/Utility/GameDebug.h"
#include "GameCommon/Common/View/UI/ChildGrid.h"
#include "GameCommon/Common/View/UI/DragScroll.h"
#include "GameCommon/SceneCommon/Battle/MapList/MapListItem.h"
#include "GameCommon/SceneCommon/GameApp/Game.h"
#include "engine/core/Scene.h"
#include "engine/ui/RectTransform.h"

HOP_REGISTER(MapListPanel)

void MapListPanel::Reflect(engine::FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("itemParent", itemParent);
    v.Field("MapListItemPref", MapListItemPref);
}

void MapListPanel::OnCreate() {
    // The template carries its own canvas; only the tween component of the fades is needed.
    EnsureUIAnim();
    // The template stays hidden as the source for cloning; Init switches each clone on.
    if (MapListItem* pref = MapListItemPref.Get())
        pref->Owner()->SetActive(false);
    HideUntilFadeIn();
}

// The listener is a raw pointer and must stay alive while the panel can call it. Null is allowed
// and makes the forwards do nothing.
void MapListPanel::Init(std::shared_ptr<MapListPanelData> data, IMapListPanel* listener) {
    m_IMapListPanel = listener;
    m_Data = std::move(data);
    for (auto& item : m_ItemList)
        if (MapListItem* i = item.Get())
            GetScene().Destroy(i->Owner());
    m_ItemList.clear();
    if (!m_Data)
        return;
    MapListItem* pref = MapListItemPref.Get();
    engine::SceneObject* parent = itemParent.Get();
    if (!pref || !parent)
        return;
    // The row callbacks hold this reference instead of a bare pointer, so a click is ignored once
    // the panel no longer resolves.
    engine::Ref<MapListPanel> self(this);
    MapListItem* current = nullptr;
    const int currentLevel =
        Game::Instance() && Game::Instance()->user() ? Game::Instance()->user()->level() : 0;
    for (size_t i = 0; i < m_Data->itemDatas.size(); ++i) {
        const auto& itemData = m_Data->itemDatas[i];
        if (!itemData) {
            GameDebug::LogError("data.itemDatas[" + std::to_string(i) + "] == null");
            continue;
        }
        engine::SceneObject* clone = GetScene().Clone(*pref->Owner(), parent);
        clone->SetActive(true);
        clone->GetTransform().SetLocalPosition(engine::Vec3(0, 0, 0));
        MapListItem* item = clone->GetExact<MapListItem>();
        m_ItemList.emplace_back(item);
        // An exception in one row is logged and the loop goes on, so the remaining rows are still
        // built.
        try {
            item->Init(itemData, [self](MapListItem* it) {
                if (MapListPanel* p = self.Get())
                    p->OnSelectItem(it);
            });
        } catch (const std::exception& e) {
            GameDebug::LogError(e.what());
        }
        if (itemData->level == currentLevel)
            current = item;
    }
    // The list opens scrolled to the level being played.
    if (ChildGrid* grid = parent->Get<ChildGrid>())
        grid->Arrange();
    // Scrolling comes after Arrange, because every clone was placed at the origin and has no
    // useful position before that.
    DragScroll* scroll = parent->GetInAncestors<DragScroll>();
    if (scroll && current)
        if (auto* rt = current->Get<engine::RectTransform>())
            scroll->ShowChild(*rt);
}

void MapListPanel::OnSelectItem(MapListItem* item) {
    if (m_IMapListPanel)
        m_IMapListPanel->OnSelectItem(item);
}

void MapListPanel::GoBackToDisplay() {
    if (m_IMapListPanel)
        m_IMapListPanel->OnClickGoBack();
}
