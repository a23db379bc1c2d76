/*
 * Places UI elements by world position and compares floats by their scaled, truncated values.
 */
#include "GameCommon/Common/Utility/Extensions.h"

#include <cmath>

#include "GameCommon/Common/Utility/FloatExt.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

void Extensions::SetUIPosition(engine::RectTransform* uiTrans, engine::Vec3 uipos) {
    if (!uiTrans)
        return;
    uiTrans->GetTransform().SetPosition(uipos);
    // Read back only after the world position is set, so x and y keep the values that placement
    // produced.
    engine::Vec3 anchored = uiTrans->AnchoredPosition3D();
    anchored.z = 10;
    uiTrans->SetAnchoredPosition3D(anchored);
}

bool Extensions::IsCompareWith(float f1, float f2, int pow) {
    const float p = static_cast<float>(std::pow(10.0, pow));
    // With pow 2, 1.231 and 1.239 both give 123 and match, while 1.241 gives 124.
    return FloatExt::TruncateLong(p * f1) == FloatExt::TruncateLong(p * f2);
}
