/*
 * Stores the window size on every Apply and compares it each frame, so the scaler match is worked
 * out again only when the width or the height differs.
 */
#include "GameCommon/Common/View/UI/DeviceScalerMatch.h"

#include "GameCommon/Common/Utility/DeviceInfo.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Device.h"
#include "engine/ui/CanvasScaler.h"

HOP_REGISTER(DeviceScalerMatch)

void DeviceScalerMatch::Apply() {
    m_Width = engine::Device::ScreenWidth();
    m_Height = engine::Device::ScreenHeight();
    // The size is already stored by now, so an object without a scaler does not run Apply again
    // each frame.
    if (engine::CanvasScaler* s = Get<engine::CanvasScaler>())
        s->matchWidthOrHeight = static_cast<float>(DeviceInfo::GetScalerMatch());
}

void DeviceScalerMatch::OnFrame() {
    if (engine::Device::ScreenWidth() != m_Width || engine::Device::ScreenHeight() != m_Height)
        Apply();
}
