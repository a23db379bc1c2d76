#pragma once
// The facts of the device the application core asks for: the local date and time, the app's version string,
// the data folder and the screen sleep time-out. Tests install their own to fix the date.
#include <filesystem>
#include <string>
#include <string_view>

struct LocalDateTime {
    int year = 1970;
    int month = 1; // 1-12
    int day = 1;   // 1-31
    int hour = 0;
    int minute = 0;
    int second = 0;
};

class DeviceFacts {
  public:
    // Never-sleep value of the screen sleep time-out.
    static constexpr int kNeverSleep = -1;
    // The version of this build of the app.
    static constexpr const char* kAppVersion = "1.0.0";

    // Environment variable that fixes the date the system facts report, "YYYY-MM-DD" (the time of day stays
    // the clock's): kill tests start every launch on a new day so that each one writes the profile.
    static constexpr const char* kDateVariable = "HOPPING_TODAY";
    // Reads "YYYY-MM-DD" with a real calendar date; false for anything else.
    static bool ParseDate(std::string_view text, LocalDateTime& date);

    virtual ~DeviceFacts() = default;
    virtual LocalDateTime LocalNow() const;
    virtual std::string AppVersion() const { return kAppVersion; }
    // The folder that holds the packaged resource folder (the parent of the resource store's root).
    virtual std::filesystem::path DataFolder() const;
    virtual void SetSleepTimeout(int seconds) { m_SleepTimeout = seconds; }
    int SleepTimeout() const { return m_SleepTimeout; }

    // The installed facts, or the system's when none are installed.
    static DeviceFacts& Current();
    static void SetCurrent(DeviceFacts* facts);

  private:
    int m_SleepTimeout = 0;
};
