/*
 * Numbers screenshots and asks the device to save them in a configured folder. Folder and counter
 * are shared by the whole process: SetFolder replaces the one and restarts the other, and Take
 * uses both.
 */
#include "GameCommon/Common/Utility/ScreenShots.h"

#include <cstdio>
#include <filesystem>

#include "engine/platform/Device.h"

namespace {
std::string& FolderRef() {
    static std::string f;
    return f;
}
int& Counter() {
    static int n = 0;
    return n;
}
} // namespace

void ScreenShots::SetFolder(std::string folder) {
    FolderRef() = std::move(folder);
    Counter() = 0;
    if (!FolderRef().empty()) {
        std::error_code ec;
        std::filesystem::create_directories(FolderRef(), ec);
    }
}

const std::string& ScreenShots::Folder() {
    return FolderRef();
}

int ScreenShots::Count() {
    return Counter();
}

std::string ScreenShots::Take(const std::string& label) {
    if (!Enabled())
        return {};
    char num[16];
    // Raised before use, so the first shot labelled menu is 001-menu.png; past 999 the number just
    // grows wider.
    std::snprintf(num, sizeof num, "%03d", ++Counter());
    const std::string path =
        (std::filesystem::path(Folder()) / (std::string(num) + "-" + label + ".png")).string();
    engine::Device::RequestScreenshot(path);
    return path;
}
