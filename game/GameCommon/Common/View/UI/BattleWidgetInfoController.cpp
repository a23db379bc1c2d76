/*
 * Finds the WidgetCache on the same object, adding one if there is none, and keeps the reference
 * for later calls.
 */
#include "GameCommon/Common/View/UI/BattleWidgetInfoController.h"

HOP_REGISTER(BattleWidgetInfoController)

WidgetCache* BattleWidgetInfoController::widgetCache() {
    if (!m_WidgetCache) {
        m_WidgetCache = Get<WidgetCache>();
        if (!m_WidgetCache)
            m_WidgetCache = Owner()->Add<WidgetCache>();
    }
    return m_WidgetCache.Get();
}
