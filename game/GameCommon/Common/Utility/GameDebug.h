#pragma once
// The game's logging facade. Only errors print (one line at error severity: "[MSG:<text>]\t" followed by the
// optional tagged fields); LogShowy always prints a colour-tagged information line.
#include <cstdint>
#include <optional>
#include <source_location>
#include <string>
#include <string_view>

#include "engine/math/Vec.h"

// Optional fields of an error line; null strings are absent.
struct GameDebugFields {
    std::optional<int64_t> userId;
    const char* userName = nullptr;
    const char* userKey = nullptr;
    const char* matchingToken = nullptr;
    const char* roomId = nullptr;
    const char* roomCode = nullptr;
};

class GameDebug {
  public:
    enum class LogLevel : int32_t { LOG = 0, WNG = 1, ERR = 2 };
    enum class LogKey : int32_t { MSG = 0, TRA = 1, UID = 2, UN = 3, UK = 4, MT = 5, RID = 6, RC = 7 };

    using Fields = GameDebugFields;

    // Log and LogWarning do no work at all.
    static void Log(std::string_view, const Fields& = {},
                    std::source_location = std::source_location::current()) {}
    static void LogWarning(std::string_view, const Fields& = {},
                           std::source_location = std::source_location::current()) {}
    static void LogError(std::string_view message, const Fields& fields = {},
                         std::source_location caller = std::source_location::current());
    // A null message prints as empty text.
    static void LogError(const char* message, const Fields& fields = {},
                         std::source_location caller = std::source_location::current());
    static void LogError(const std::string& message, const Fields& fields = {},
                         std::source_location caller = std::source_location::current()) {
        LogError(std::string_view(message), fields, caller);
    }

    static void LogShowy(std::string_view logContent, engine::Color color);
    static void LogShowy(std::string_view logContent) { LogShowy(logContent, engine::Color(0, 1, 0, 1)); }

  private:
    static void DoLog(LogLevel level, std::string_view message, const Fields& fields);
};
