/*
 * Keeps the scene object and the world-to-UI converter for a HUD widget, and gives derived widgets
 * a way to move their rect that tolerates a null one.
 */
#include "GameCommon/SceneCommon/Battle/BattleSceneUI/BattleWidgetInfo.h"

#include "GameCommon/Common/Utility/Extensions.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

HOP_REGISTER(BattleWidgetInfo)

void BattleWidgetInfo::Init(engine::Transform* refer, WorldToUIPos worldToUIPosFunc) {
    // A null refer clears the link, so later steps test m_Reference before they use it.
    m_Reference = refer ? &refer->Owner() : nullptr;
    m_WorldToUIPosFunc = std::move(worldToUIPosFunc);
    if (refer)
        SetPosition(Get<engine::RectTransform>(), refer->Position());
}

void BattleWidgetInfo::SetPosition(engine::RectTransform* rect, engine::Vec3 uipos) {
    if (rect)
        Extensions::SetUIPosition(rect, uipos);
}
