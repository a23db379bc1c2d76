#pragma once
// One entry of the level list: the level number, the unlocked or locked look and the earned stars; its button
// reports the entry to the list.
#include <functional>
#include <memory>
#include <vector>

#include "GameCommon/SceneCommon/Battle/MapList/MapListPanelData.h"
#include "engine/core/Component.h"

namespace engine {
class Text;
}

class MapListItem : public engine::Component {
    HOP_COMPONENT(MapListItem, engine::Component)
  public:
    engine::Ref<engine::Text> lvText;
    engine::Ref<engine::Text> nameText; // not used
    engine::Ref<engine::SceneObject> activeGo;
    engine::Ref<engine::SceneObject> disactiveGo;
    std::vector<engine::Ref<engine::SceneObject>> stars;
    engine::Ref<engine::SceneObject> currentGo; // the mark of the current level

    const MapListItemData* data() const { return m_Data.get(); }
    int level() const { return m_Data ? m_Data->level : 0; }

    void Init(std::shared_ptr<MapListItemData> itemData, std::function<void(MapListItem*)> onSelect);
    void OnClick();
    void Release() {}

    void OnEnabled() override;
    void OnDestroyed() override { m_Data.reset(); }
    void Reflect(engine::FieldVisitor& v) override;

  private:
    std::shared_ptr<MapListItemData> m_Data;
    std::function<void(MapListItem*)> m_OnClick;
};
