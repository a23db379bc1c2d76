/*
 * Checks the device-side services through what they leave behind. Analytics and social calls
 * append JSON lines to an event log in the data folder, which the tests read back and compare in
 * order; other calls are checked by their return values, a counter or captured log text. The
 * fixture points the data folder at a fresh temporary directory and resets the social state, since
 * both are shared by the process.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/Device.h"
#include "engine/platform/EventLog.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/SocialSdk.h"

using namespace engine;

namespace {
struct ServicesTest : ::testing::Test {
    std::string dir;
    void SetUp() override {
        dir = (std::filesystem::temp_directory_path() / ("hopping-services-" + std::to_string(getpid())))
                  .string();
        std::filesystem::remove_all(dir);
        Device::SetDataFolder(dir);
        SocialSdk::Reset();
    }
    void TearDown() override {
        std::filesystem::remove_all(dir);
        Device::SetDataFolder("");
    }
};
} // namespace

TEST_F(ServicesTest, EveryCallIsOneEventLine) {
    int initialised = 0;
    Analytics::GameStarted("GameStarted3");
    // Asking is itself logged, with its answer, so both queries have a line in the expected list.
    EXPECT_FALSE(SocialSdk::IsInitialized());
    // The callback must run before Initialize returns: its activateApp line is expected between
    // the initialize line and the second isInitialized line.
    SocialSdk::Initialize([&] {
        ++initialised;
        SocialSdk::ActivateApp();
    });
    EXPECT_TRUE(SocialSdk::IsInitialized());
    SocialSdk::LogAppEvent("LevelStart3");
    // 12.5 has an exact binary form, so the score can be compared for equality after its trip
    // through JSON text.
    Analytics::GameFinished(false, 12.5f, "GameFinished3");
    EXPECT_EQ(initialised, 1);

    const std::vector<Json> expected = {
        {{"service", "analytics"}, {"event", "gameStarted"}, {"level", "GameStarted3"}},
        {{"service", "social"}, {"event", "isInitialized"}, {"result", false}},
        {{"service", "social"}, {"event", "initialize"}},
        {{"service", "social"}, {"event", "activateApp"}},
        {{"service", "social"}, {"event", "isInitialized"}, {"result", true}},
        {{"service", "social"}, {"event", "appEvent"}, {"name", "LevelStart3"}},
        {{"service", "analytics"},
         {"event", "gameFinished"},
         {"completed", false},
         {"score", 12.5},
         {"level", "GameFinished3"}},
    };
    EXPECT_EQ(EventLog::Path(), dir + "/events.jsonl");
    EXPECT_EQ(EventLog::ReadAll(), expected);
}

TEST_F(ServicesTest, AFailingCallbackIsLoggedNotThrown) {
    LogCapture log;
    // The exception must stop inside Initialize and end up in the log. The one event left is the
    // initialize line.
    SocialSdk::Initialize([] { throw std::runtime_error("boom"); });
    EXPECT_TRUE(log.Contains("boom"));
    EXPECT_EQ(EventLog::ReadAll().size(), 1u);
}

TEST_F(ServicesTest, DeviceValues) {
    // The counter belongs to the process and may already be above zero, so the test compares with
    // its value beforehand.
    int before = Haptics::ImpactCount();
    Haptics::HeavyImpact(); // no controller: nothing but the count
    EXPECT_EQ(Haptics::ImpactCount(), before + 1);

    Device::SetSleepTimeout(Device::kNeverSleep);
    EXPECT_EQ(Device::SleepTimeout(), -1);
    EXPECT_FALSE(Device::Model().empty());
    LocalDate d;
    d.year = 2024;
    d.month = 2;
    d.day = 29;
    Device::SetDateOverride(d);
    EXPECT_EQ(Device::Today().day, 29);
    // Clearing the override brings back the real date, of which the test can assume no more than a
    // lower bound on the year.
    Device::SetDateOverride(std::nullopt);
    EXPECT_GE(Device::Today().year, 2024);
    EXPECT_TRUE(std::filesystem::is_directory(Device::DataFolder()));
    Device::SetDataFolder(dir + "/");
    EXPECT_EQ(Device::DataFolder(), dir); // no trailing separator

    LogCapture log;
    // With no handler set, a request must return false and log the reason.
    Device::SetScreenshotHandler(nullptr);
    EXPECT_FALSE(Device::RequestScreenshot(dir + "/x.png"));
    EXPECT_TRUE(log.Contains("no renderer"));
}
