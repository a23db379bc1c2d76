#pragma once
// Screen-shape and device-model checks for the UI scaler.
#include <string_view>

class DeviceInfo {
  public:
    DeviceInfo() = delete;

    // 1 (match the reference height) on screens of 9:16 or wider, else 0 (match the width).
    static int GetScalerMatch();
    // The game treats every device as neither; each read writes a highlighted line.
    static bool isiPhoneX();
    static bool isIpad();

  private:
    friend class DeviceInfoProbe;
    static bool EditorCheckIsIphoneX();
    static bool EditorCheckIsIpad();
    static bool CheckIsIphoneX(std::string_view modelStr);
    static bool CheckIsIpad(std::string_view modelStr);
};
