#pragma once
// The engine's one developer log: information and warning lines to standard output, error lines to standard
// error. Tests install a capture to read back what was logged.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

void Log(LogLevel level, std::string_view message);
inline void LogInfo(std::string_view m) {
    Log(LogLevel::Info, m);
}
inline void LogWarning(std::string_view m) {
    Log(LogLevel::Warning, m);
}
inline void LogError(std::string_view m) {
    Log(LogLevel::Error, m);
}

// Replaces where lines go; an empty function restores the standard streams. Returns the previous sink.
using LogSink = std::function<void(LogLevel, std::string_view)>;
LogSink SetLogSink(LogSink sink);

// Collects every line logged while it lives (and still passes nothing to the streams).
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    struct Line {
        LogLevel level;
        std::string text;
    };
    std::vector<Line> lines;
    int Count(LogLevel level) const;
    bool Contains(std::string_view fragment) const;
    std::string All() const;

  private:
    LogSink m_Previous;
};

} // namespace engine
