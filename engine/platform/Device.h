#pragma once
// What the game may ask about the device it runs on: screen size in pixels (the current scene's screen),
// screen sleep, model, local date, app version, the persistent data folder, and screenshots. The engine fills
// in the values; tests set them.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct LocalDate {
    int year = 1970, month = 1, day = 1; // month 1..12, day 1..31
    int hour = 0, minute = 0, second = 0;
    int weekday = 4; // 0 = Sunday
};

class Device {
  public:
    static constexpr int kNeverSleep = -1;
    static constexpr int kSystemSleep = -2;

    static int ScreenWidth();
    static int ScreenHeight();

    // kNeverSleep keeps the screen on (the screen saver is disabled), kSystemSleep follows the system.
    static int SleepTimeout();
    static void SetSleepTimeout(int value);

    static std::string Model();
    static std::string AppVersion();
    static void SetAppVersion(std::string version);

    // The local date and time, or the fixed value set for a test.
    static LocalDate Today();
    static void SetDateOverride(std::optional<LocalDate> date);

    // The player's preferred languages, most preferred first, as lower-case language codes ("zh", "en"):
    // the system's locale list (the browser's languages on the web build), or the list set for a test.
    static std::vector<std::string> PreferredLanguages();
    static void SetPreferredLanguagesOverride(std::optional<std::vector<std::string>> languages);

    // Folder for saves and the event log, ending without a separator; created on first use. Unless set, it
    // is the platform's per-user folder for the game's organisation and application names (the engine sets
    // them from the game's configuration), or "./data" when the game gave none.
    static std::string DataFolder();
    static void SetDataFolder(std::string folder);
    static void SetDataFolderName(std::string organisation, std::string application);

    // Writes a PNG of the next rendered frame, at the screen's own resolution, to `path`. The app takes the
    // request after its next render; false when nothing can render (the request is then dropped with a log
    // line).
    static bool RequestScreenshot(const std::string& path);
    // Installed by the engine: performs a screenshot request.
    using ScreenshotHandler = std::function<bool(const std::string& path)>;
    static void SetScreenshotHandler(ScreenshotHandler handler);
};

} // namespace engine
