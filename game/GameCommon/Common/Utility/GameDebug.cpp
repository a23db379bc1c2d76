/*
 * Builds tagged error lines and coloured information lines for the engine log. The LogError
 * overloads pass through DoLog, which drops other levels, writes the message first and then
 * appends the optional fields that are present. LogShowy bypasses that path and formats its own
 * line.
 */
#include "GameCommon/Common/Utility/GameDebug.h"

#include <cctype>
#include <cmath>
#include <cstdio>

#include "engine/core/Log.h"

namespace {
// Null, empty and whitespace-only strings all count as absent, so DoLog leaves out their tags.
bool HasText(const char* s) {
    if (!s)
        return false;
    // isspace is undefined for negative values, which a plain char can hold for non-ASCII bytes,
    // hence the cast.
    for (; *s; ++s)
        if (!std::isspace(static_cast<unsigned char>(*s)))
            return true;
    return false;
}

void AppendField(std::string& buf, const char* tag, std::string_view value) {
    buf += '[';
    buf += tag;
    buf += ':';
    buf += value;
    buf += ']';
}
} // namespace

void GameDebug::LogError(std::string_view message, const Fields& fields, std::source_location) {
    DoLog(LogLevel::ERR, message, fields);
}

void GameDebug::LogError(const char* message, const Fields& fields, std::source_location) {
    // Constructing a string_view from a null pointer is undefined, so null is swapped for an empty
    // view first.
    DoLog(LogLevel::ERR, message ? std::string_view(message) : std::string_view(), fields);
}

void GameDebug::DoLog(LogLevel level, std::string_view message, const Fields& f) {
    if (level != LogLevel::ERR)
        return;
    std::string buf;
    buf.reserve(message.size() + 16);
    AppendField(buf, "MSG", message);
    buf += '\t';
    // Tested for presence, not value, so an id of 0 is still printed.
    if (f.userId)
        AppendField(buf, "UID", std::to_string(*f.userId));
    const std::pair<const char*, const char*> rest[] = {{"UN", f.userName},
                                                        {"UK", f.userKey},
                                                        {"MT", f.matchingToken},
                                                        {"RID", f.roomId},
                                                        {"RC", f.roomCode}};
    for (auto& [tag, value] : rest)
        if (HasText(value))
            AppendField(buf, tag, value);
    engine::LogError(buf);
}

void GameDebug::LogShowy(std::string_view logContent, engine::Color color) {
    // Clamping keeps each channel to two hex digits, which the buffer relies on; 0.5 scales to
    // 127.5, rounds to 128 and prints as 80.
    auto byte = [](float v) { return static_cast<int>(std::lround(engine::Clamp01(v) * 255.f)); };
    char hex[8];
    std::snprintf(hex, sizeof hex, "%02X%02X%02X", byte(color.r), byte(color.g), byte(color.b));
    std::string line = "<color=#";
    line += hex;
    line += ">[LogShowy]</color>:";
    line += logContent;
    engine::LogInfo(line);
}
