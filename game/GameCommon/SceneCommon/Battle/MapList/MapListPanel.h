#pragma once
// The level list panel: one entry per level, cloned from the entry template under the grid, each reporting
// its selection to the listener (the level list display). Its template carries its own canvas.
#include <memory>
#include <vector>

#include "GameCommon/Common/View/UI/UICommon.h"
#include "GameCommon/SceneCommon/Battle/MapList/IMapListPanel.h"
#include "GameCommon/SceneCommon/Battle/MapList/MapListPanelData.h"
#include "engine/ui/Canvas.h"

class MapListItem;

class MapListPanel : public UICommon {
    HOP_COMPONENT(MapListPanel, UICommon)
  public:
    engine::Ref<engine::SceneObject> itemParent;
    engine::Ref<MapListItem> MapListItemPref;

    const std::vector<engine::Ref<MapListItem>>& itemList() const { return m_ItemList; }

    void Init(std::shared_ptr<MapListPanelData> data, IMapListPanel* listener);
    void OnSelectItem(MapListItem* item);
    void OnCreate() override;
    void Reflect(engine::FieldVisitor& v) override;

  protected:
    void GoBackToDisplay() override;

  private:
    std::shared_ptr<MapListPanelData> m_Data;
    std::vector<engine::Ref<MapListItem>> m_ItemList;
    IMapListPanel* m_IMapListPanel = nullptr;
};
