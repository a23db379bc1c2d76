#include "GameCommon/Common/View/UI/DeviceScalerMatch.h"

#include "GameCommon/Common/Utility/DeviceInfo.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasScaler.h"

HOP_REGISTER(DeviceScalerMatch)

void DeviceScalerMatch::OnCreate() {
    if (engine::CanvasScaler* s = Get<engine::CanvasScaler>())
        s->matchWidthOrHeight = static_cast<float>(DeviceInfo::GetScalerMatch());
}
