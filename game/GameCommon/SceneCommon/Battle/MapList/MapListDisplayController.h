#pragma once
// The level list's display on the battle display's stack: clones the list panel above the HUD; choosing an
// entry makes that level the profile's current one and plays it, going back returns to the HUD.
#include <memory>

#include "GameCommon/Common/DisplayController/DisplayController.h"
#include "GameCommon/SceneCommon/Battle/MapList/IMapListPanel.h"
#include "GameCommon/SceneCommon/Battle/MapList/MapListPanelData.h"

class MapListPanel;
class BattleSceneDisplayController;

class MapListDisplayController : public DisplayController, public IMapListPanel {
    HOP_COMPONENT(MapListDisplayController, DisplayController)
  public:
    static constexpr const char* LastRequestMapListTimeKey = "LastRequestMapListTimeKey";

    engine::Ref<MapListPanel> panel;
    engine::Ref<MapListItem> curSelectedItem; // no operation uses it

    static double lastRequestMapListTime();
    static void lastRequestMapListTime(double value);
    BattleSceneDisplayController* battleScene() const;
    const MapListPanelData* data() const { return m_Data.get(); }

    void Init(std::shared_ptr<MapListPanelData> data);
    void WillLoadDisplay() override;
    void WillHideDisplay() override;
    void OnDelete() override;
    void OnDestroyed() override { m_Data.reset(); }

    void OnSelectItem(MapListItem* item) override;
    void OnClickGoBack() override;

  private:
    std::shared_ptr<MapListPanelData> m_Data;
    bool m_Chosen = false;
};
