/*
 * Fills one row of the level list from its data and hands a click to the callback received in
 * Init. Init stores callback and data first, then sets each widget whose reference resolves, so a
 * row with some references unset still shows the rest. Null data leaves the widgets as they were.
 */
#include "GameCommon/SceneCommon/Battle/MapList/MapListItem.h"

#include <string>

#include "GameCommon/Common/Utility/GameDebug.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"

HOP_REGISTER(MapListItem)
HOP_METHOD(MapListItem, OnClick)

void MapListItem::Reflect(engine::FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("lvText", lvText);
    v.Field("nameText", nameText);
    v.Field("activeGo", activeGo);
    v.Field("disactiveGo", disactiveGo);
    v.Field("stars", stars);
    v.Field("currentGo", currentGo);
}

void MapListItem::OnEnabled() {
    GetTransform().SetLocalPosition(engine::Vec3(0, 0, 0));
}

void MapListItem::Init(std::shared_ptr<MapListItemData> itemData,
                       std::function<void(MapListItem*)> onSelect) {
    m_OnClick = std::move(onSelect);
    m_Data = std::move(itemData);
    if (!m_Data)
        return;
    if (engine::Text* t = lvText.Get())
        t->SetText(std::to_string(m_Data->level));
    if (engine::SceneObject* o = activeGo.Get())
        o->SetActive(m_Data->active);
    if (engine::SceneObject* o = disactiveGo.Get())
        o->SetActive(!m_Data->active);
    if (engine::SceneObject* o = currentGo.Get())
        o->SetActive(m_Data->current);
    GameDebug::LogShowy("star:" + std::to_string(m_Data->star));
    // With star 2 and three star objects, indexes 0 and 1 are shown and index 2 is hidden; a
    // higher count shows them all.
    for (size_t i = 0; i < stars.size(); ++i)
        if (engine::SceneObject* s = stars[i].Get())
            s->SetActive(static_cast<int>(i) < m_Data->star);
}

void MapListItem::OnClick() {
    if (m_OnClick)
        m_OnClick(this);
}
