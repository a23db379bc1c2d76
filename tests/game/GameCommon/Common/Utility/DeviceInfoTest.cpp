/*
 * Checks how DeviceInfo classifies a device, by screen size or by model string, and which data
 * path is reported. The screen checks read the size set on the fixture's scene, so a size must be
 * set before they are called. Device's data folder and the log lie outside the fixture, and the
 * tests that use them set them up themselves.
 */
#include <gtest/gtest.h>

#include "GameCommon/Common/Utility/DeviceInfo.h"
#include "GameCommon/Common/Utility/OrvoAppPathEx.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/Device.h"
#include "engine/platform/HeadlessRunner.h"

using namespace engine;

// Forwards to the separate checks by screen size and by model string, which the tests reach this
// way rather than through isiPhoneX and isIpad.
class DeviceInfoProbe {
  public:
    static bool EditorIphoneX() { return DeviceInfo::EditorCheckIsIphoneX(); }
    static bool EditorIpad() { return DeviceInfo::EditorCheckIsIpad(); }
    static bool IphoneX(std::string_view m) { return DeviceInfo::CheckIsIphoneX(m); }
    static bool Ipad(std::string_view m) { return DeviceInfo::CheckIsIpad(m); }
};

namespace {
// The device reads the screen of the current scene.
struct DeviceInfoTest : ::testing::Test {
    AssembledScene scene;
};
} // namespace

TEST_F(DeviceInfoTest, ScreenShapeChecks) {
    struct Case {
        int width, height;
        int match;
        bool iphoneX, ipad;
    };
    // Screens narrower than 9:16 give match 0: 1125/2436 is about 0.46, while 1536/2048 is 0.75
    // and gives 1. The tablet check goes by listed sizes, not by ratio: 1536x2049 has exactly the
    // ratio of 2048x2732 (512:683) and is still refused. Width and height may be swapped, as
    // 2048x1536 shows.
    const Case cases[] = {
        {1080, 1920, 1, false, false}, // exactly 9:16
        {1125, 2436, 0, true, false},  {1536, 2048, 1, false, true}, {2048, 2732, 1, false, true},
        {1668, 2224, 1, false, true},  {2048, 1536, 1, false, true}, {1536, 2049, 1, false, false},
        {720, 1600, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        scene.GetScreen().SetSize(c.width, c.height);
        EXPECT_EQ(DeviceInfo::GetScalerMatch(), c.match);
        EXPECT_EQ(DeviceInfoProbe::EditorIphoneX(), c.iphoneX);
        EXPECT_EQ(DeviceInfoProbe::EditorIpad(), c.ipad);
    }
}

TEST_F(DeviceInfoTest, ModelChecks) {
    struct Case {
        const char* model;
        bool iphoneX, ipad;
    };
    // Matching is case-sensitive, so "ipad" is refused. Of the iPhone10 models here, the variants
    // 3 and 6 match and 4 does not.
    const Case cases[] = {
        {"iPhone10,3", true, false}, {"iPhone10,6", true, false},  {"iPhone10,4", false, false},
        {"iPhone11,8", true, false}, {"iPhone11,1", true, false}, // every iPhone11 model
        {"iPhone12,5", true, false}, {"iPhone13,1", false, false}, {"iPad8,1", false, true},
        {"ipad", false, false},      {"", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        EXPECT_EQ(DeviceInfoProbe::IphoneX(c.model), c.iphoneX);
        EXPECT_EQ(DeviceInfoProbe::Ipad(c.model), c.ipad);
    }
}

TEST_F(DeviceInfoTest, DeviceFlagsAreFalseAndSaySo) {
    // The capture must exist before the calls, or their lines would be missed.
    LogCapture log;
    EXPECT_FALSE(DeviceInfo::isiPhoneX());
    EXPECT_FALSE(DeviceInfo::isIpad());
    // Stops the test on a wrong count, since the lines are indexed next.
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_EQ(log.lines[0].text, "<color=#00FF00>[LogShowy]</color>:是否是iphoneX:False");
    EXPECT_EQ(log.lines[1].text, "<color=#00FF00>[LogShowy]</color>:是否是ipad:False");
    EXPECT_EQ(log.lines[0].level, LogLevel::Info);
}

TEST_F(DeviceInfoTest, PersistentDataPathIsTheDataFolder) {
    Device::SetDataFolder("/tmp/hopping-test-data");
    EXPECT_EQ(OrvoAppPathEx::persistentDataPath(), "/tmp/hopping-test-data");
    OrvoAppPathEx::SetiOSDocumentsOffline();
    // The folder is static state of Device, so the path set above would otherwise stay for tests
    // that run later in the same process.
    Device::SetDataFolder("");
}
