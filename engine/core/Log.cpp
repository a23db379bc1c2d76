/*
 * Sends each line to the installed sink or, when there is none, to a standard stream that is
 * flushed after every line. LogCapture is such a sink: it installs itself when built and puts the
 * previous one back when destroyed, so nested captures must end in reverse order.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace engine {

namespace {
LogSink& Sink() {
    static LogSink s;
    return s;
}
} // namespace

void Log(LogLevel level, std::string_view message) {
    if (auto& s = Sink()) {
        s(level, message);
        return;
    }
    FILE* f = level == LogLevel::Error ? stderr : stdout;
    std::fwrite(message.data(), 1, message.size(), f);
    std::fputc('\n', f);
    std::fflush(f);
}

LogSink SetLogSink(LogSink sink) {
    LogSink prev = std::move(Sink());
    Sink() = std::move(sink);
    return prev;
}

LogCapture::LogCapture() {
    // The sink holds this object's address, so the capture must not move while installed.
    m_Previous = SetLogSink([this](LogLevel l, std::string_view m) { lines.push_back({l, std::string(m)}); });
}

LogCapture::~LogCapture() {
    SetLogSink(std::move(m_Previous));
}

int LogCapture::Count(LogLevel level) const {
    int n = 0;
    for (auto& l : lines)
        n += l.level == level;
    return n;
}

bool LogCapture::Contains(std::string_view fragment) const {
    for (auto& l : lines)
        if (l.text.find(fragment) != std::string::npos)
            return true;
    return false;
}

std::string LogCapture::All() const {
    std::string s;
    for (auto& l : lines)
        s += l.text + "\n";
    return s;
}

} // namespace engine
