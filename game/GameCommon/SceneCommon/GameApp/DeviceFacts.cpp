/*
 * Answers from the system clock, the environment and the resource store unless another object is
 * installed. Current picks the installed object or one shared default; LocalNow reads the clock
 * and then lets ParseDate overwrite the date part.
 */
#include "GameCommon/SceneCommon/GameApp/DeviceFacts.h"

#include <cstdlib>
#include <ctime>

#include "GameCommon/Common/Utility/GameDebug.h"
#include "engine/assets/ResourceStore.h"

namespace {
// Not owned: an installed object must stay alive while it is set, and SetCurrent(nullptr) brings
// the default back.
DeviceFacts* g_Current = nullptr;
}

bool DeviceFacts::ParseDate(std::string_view text, LocalDateTime& date) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-')
        return false;
    auto number = [&](size_t at, size_t digits, int& out) {
        out = 0;
        for (size_t i = at; i < at + digits; ++i) {
            if (text[i] < '0' || text[i] > '9')
                return false;
            out = out * 10 + (text[i] - '0');
        }
        return true;
    };
    int y, m, d;
    if (!number(0, 4, y) || !number(5, 2, m) || !number(8, 2, d) || y < 1970 || m < 1 || m > 12 || d < 1)
        return false;
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    // 2024-02-29 passes with 28 + 1 days, 2023-02-29 fails. The date is written only after this
    // test, so a rejected text leaves the caller's value intact and LocalNow can keep the clock's
    // date.
    if (d > days[m - 1] + (m == 2 && leap ? 1 : 0))
        return false;
    date.year = y;
    date.month = m;
    date.day = d;
    return true;
}

LocalDateTime DeviceFacts::LocalNow() const {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_year counts from 1900 and tm_mon from 0, hence the offsets.
    LocalDateTime t{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                    local.tm_hour,        local.tm_min,     local.tm_sec};
    if (const char* fixed = std::getenv(kDateVariable); fixed && *fixed) {
        if (!ParseDate(fixed, t))
            GameDebug::LogError(std::string(kDateVariable) + " is not a date of the form YYYY-MM-DD (\"" +
                                fixed + "\"); using the clock's date");
    }
    return t;
}

std::filesystem::path DeviceFacts::DataFolder() const {
    if (engine::ResourceStore* store = engine::ResourceStore::Current())
        return store->Root().parent_path();
    // This overload reports failure through ec and an empty path instead of a filesystem
    // exception.
    std::error_code ec;
    return std::filesystem::current_path(ec);
}

DeviceFacts& DeviceFacts::Current() {
    if (g_Current)
        return *g_Current;
    static DeviceFacts system;
    return system;
}

void DeviceFacts::SetCurrent(DeviceFacts* facts) {
    g_Current = facts;
}
