/*
 * Answers questions about the device from SDL, the C clock and the current scene, with settings
 * and overrides held in one shared state object. An override for the date or languages wins over
 * the system until it is reset to an empty optional. Screenshots are passed on to whichever
 * handler has been installed.
 */
#include "engine/platform/Device.h"

#include <SDL.h>

#include <cctype>
#include <ctime>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {

namespace {
struct DeviceState {
    int sleepTimeout = Device::kSystemSleep;
    std::string appVersion = "1.0.0";
    std::optional<LocalDate> dateOverride;
    std::optional<std::vector<std::string>> languagesOverride;
    std::string dataFolder;
    std::string organisation, application;
    Device::ScreenshotHandler screenshot;
};
// A function-local static is built on first use, so it is ready even for calls made during static
// initialisation.
DeviceState& S() {
    static DeviceState s;
    return s;
}
} // namespace

namespace {
// Without a current scene, the size comes from a default Screen.
const Screen& CurrentScreen() {
    static const Screen kDefault;
    const Scene* s = Scene::Current();
    return s ? s->GetScreen() : kDefault;
}
} // namespace

int Device::ScreenWidth() {
    return CurrentScreen().Width();
}
int Device::ScreenHeight() {
    return CurrentScreen().Height();
}

int Device::SleepTimeout() {
    return S().sleepTimeout;
}
void Device::SetSleepTimeout(int value) {
    S().sleepTimeout = value;
    // The value is stored either way, but SDL is told only while its video subsystem runs. Any
    // value other than kNeverSleep lets the screen saver back in.
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        if (value == kNeverSleep)
            SDL_DisableScreenSaver();
        else
            SDL_EnableScreenSaver();
    }
}

std::string Device::Model() {
    const char* platform = SDL_GetPlatform();
    return std::string(platform ? platform : "Unknown") + " desktop";
}

std::string Device::AppVersion() {
    return S().appVersion;
}
void Device::SetAppVersion(std::string version) {
    S().appVersion = std::move(version);
}

LocalDate Device::Today() {
    if (S().dateOverride)
        return *S().dateOverride;
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    LocalDate d;
    // The C library counts years from 1900 and months from 0, so 124 and 2 become 2024 and 3. The
    // weekday stays as it is, with 0 for Sunday.
    d.year = tm.tm_year + 1900;
    d.month = tm.tm_mon + 1;
    d.day = tm.tm_mday;
    d.hour = tm.tm_hour;
    d.minute = tm.tm_min;
    d.second = tm.tm_sec;
    d.weekday = tm.tm_wday;
    return d;
}
void Device::SetDateOverride(std::optional<LocalDate> date) {
    S().dateOverride = date;
}

std::vector<std::string> Device::PreferredLanguages() {
    if (S().languagesOverride)
        return *S().languagesOverride;
    std::vector<std::string> out;
    SDL_Locale* list = SDL_GetPreferredLocales();
    // The list ends at an entry with a null language, and a null list gives an empty result. Only
    // the lower-cased language is kept, without the country.
    for (const SDL_Locale* l = list; l && l->language; ++l) {
        std::string code = l->language;
        for (char& c : code)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        out.push_back(std::move(code));
    }
    SDL_free(list);
    return out;
}
void Device::SetPreferredLanguagesOverride(std::optional<std::vector<std::string>> languages) {
    S().languagesOverride = std::move(languages);
}

// The folder is worked out once and then remembered, so a later SetDataFolderName has no effect
// unless the folder is cleared with an empty SetDataFolder. Without an application name, or when
// SDL gives no path, it is "./data".
std::string Device::DataFolder() {
    std::string& f = S().dataFolder;
    if (f.empty()) {
        char* p = S().application.empty()
                      ? nullptr
                      : SDL_GetPrefPath(S().organisation.c_str(), S().application.c_str());
        if (p) {
            f = p;
            SDL_free(p);
        } else {
            f = "./data";
        }
    }
    // Strips trailing separators but keeps a lone "/", which would otherwise become empty.
    while (f.size() > 1 && (f.back() == '/' || f.back() == '\\'))
        f.pop_back();
    std::error_code ec;
    // Done on every call, so a folder deleted meanwhile is made again. A failure is only logged,
    // and the path is still returned.
    std::filesystem::create_directories(f, ec);
    if (ec)
        LogError("Device: cannot create the data folder \"" + f + "\": " + ec.message());
    return f;
}
void Device::SetDataFolder(std::string folder) {
    S().dataFolder = std::move(folder);
}
void Device::SetDataFolderName(std::string organisation, std::string application) {
    S().organisation = std::move(organisation);
    S().application = std::move(application);
}

bool Device::RequestScreenshot(const std::string& path) {
    if (!S().screenshot) {
        LogError("Device: no renderer, screenshot \"" + path + "\" not taken");
        return false;
    }
    return S().screenshot(path);
}
void Device::SetScreenshotHandler(ScreenshotHandler handler) {
    S().screenshot = std::move(handler);
}

} // namespace engine
