/*
 * Classifies the device by screen size or by model string. The Editor checks compare exact pixel
 * sizes, whereas the CheckIs functions look only at the model string they are given.
 */
#include "GameCommon/Common/Utility/DeviceInfo.h"

#include <string>

#include "GameCommon/Common/Utility/GameDebug.h"
#include "engine/platform/Device.h"

using engine::Device;

int DeviceInfo::GetScalerMatch() {
    const float aspect =
        static_cast<float>(Device::ScreenWidth()) / static_cast<float>(Device::ScreenHeight());
    // 0.5625 is 9:16. A 1080x1920 screen hits it exactly and gives 1; a taller 1125x2436 one,
    // about 0.46, gives 0.
    return aspect >= 0.5625f ? 1 : 0;
}

bool DeviceInfo::isiPhoneX() {
    const std::string model = Device::Model();
    (void)model; // read, and not trusted on its own
    GameDebug::LogShowy(std::string("是否是iphoneX:") + "False");
    return false;
}

bool DeviceInfo::isIpad() {
    const std::string model = Device::Model();
    (void)model;
    GameDebug::LogShowy(std::string("是否是ipad:") + "False");
    return false;
}

bool DeviceInfo::EditorCheckIsIphoneX() {
    // Matches portrait only; the same screen turned sideways fails.
    return Device::ScreenWidth() == 1125 && Device::ScreenHeight() == 2436;
}

bool DeviceInfo::EditorCheckIsIpad() {
    const int w = Device::ScreenWidth(), h = Device::ScreenHeight();
    return (w == 1536 && h == 2048) || (w == 2048 && h == 2732) || (w == 1668 && h == 2224) ||
           (w == 2048 && h == 1536);
}

bool DeviceInfo::CheckIsIphoneX(std::string_view modelStr) {
    for (std::string_view m :
         {"iPhone10,3", "iPhone10,6", "iPhone11,2", "iPhone11,4", "iPhone11,6", "iPhone11,8"})
        if (modelStr == m)
            return true;
    // Any iPhone11 or iPhone12 model passes by prefix, but of the iPhone10 family only the two
    // listed above do: "iPhone10,1" returns false.
    return modelStr.starts_with("iPhone11") || modelStr.starts_with("iPhone12");
}

bool DeviceInfo::CheckIsIpad(std::string_view modelStr) {
    return modelStr.starts_with("iPad");
}
