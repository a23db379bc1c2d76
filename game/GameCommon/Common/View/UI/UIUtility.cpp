/*
 * Stretches a rectangle over its whole parent by zeroing the edge insets, then spreading the
 * anchors; a null rectangle is ignored.
 */
#include "GameCommon/Common/View/UI/UIUtility.h"

#include "engine/ui/RectTransform.h"

HOP_REGISTER(UIUtility)

void UIUtility::SetUIStretchAll(engine::RectTransform* rt) {
    if (!rt)
        return;
    using E = engine::RectTransform::Edge;
    rt->SetInsetAndSizeFromParentEdge(E::Left, 0, 0);
    rt->SetInsetAndSizeFromParentEdge(E::Top, 0, 0);
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({1, 1});
}
