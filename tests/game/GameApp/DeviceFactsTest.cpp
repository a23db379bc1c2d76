// The date the system facts report, and the environment variable that fixes it for kill tests.
#include <gtest/gtest.h>

#include <cstdlib>

#include "GameCommon/SceneCommon/GameApp/DeviceFacts.h"
#include "engine/core/Log.h"

// The form is strict: four, two and two digits with leading zeros and nothing after them. 2000 is
// a leap year because 400 divides it, 2100 is not. A real day in 1969 is refused too.
TEST(DeviceFactsTest, OnlyRealCalendarDatesAreAccepted) {
    const struct {
        const char* text;
        bool ok;
        int year, month, day;
    } cases[] = {
        {"2026-12-24", true, 2026, 12, 24},
        {"2024-02-29", true, 2024, 2, 29},
        {"2000-02-29", true, 2000, 2, 29},
        {"2100-02-29", false, 0, 0, 0},
        {"2026-02-30", false, 0, 0, 0},
        {"2026-13-01", false, 0, 0, 0},
        {"2026-00-10", false, 0, 0, 0},
        {"2026-04-31", false, 0, 0, 0},
        {"2026-1-5", false, 0, 0, 0},
        {"1969-12-31", false, 0, 0, 0},
        {"2026-12-24x", false, 0, 0, 0},
        {"+026-12-24", false, 0, 0, 0},
        {"", false, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        LocalDateTime d;
        EXPECT_EQ(DeviceFacts::ParseDate(c.text, d), c.ok);
        // The zeros in the refused rows are fillers and are not compared.
        if (c.ok) {
            EXPECT_EQ(d.year, c.year);
            EXPECT_EQ(d.month, c.month);
            EXPECT_EQ(d.day, c.day);
        }
    }
}

// The variable is read at each call, so one object follows the change. A bad value gives one error
// and the system clock instead.
TEST(DeviceFactsTest, TheDateVariableFixesTheDateAndABadOneIsReported) {
    DeviceFacts facts;
    ::setenv(DeviceFacts::kDateVariable, "2031-07-09", 1);
    LocalDateTime fixed = facts.LocalNow();
    EXPECT_EQ(fixed.year, 2031);
    EXPECT_EQ(fixed.month, 7);
    EXPECT_EQ(fixed.day, 9);

    ::setenv(DeviceFacts::kDateVariable, "tomorrow", 1);
    engine::LogCapture log;
    LocalDateTime clock = facts.LocalNow();
    ::unsetenv(DeviceFacts::kDateVariable);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1) << log.All();
    EXPECT_TRUE(log.Contains(DeviceFacts::kDateVariable));
    // The real clock moves, so only a lower bound can be checked.
    EXPECT_GE(clock.year, 2024);
}
