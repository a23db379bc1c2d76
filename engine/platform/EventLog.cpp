/*
 * Keeps a log of JSON objects, one per line, in the data folder; the file is opened afresh for
 * each append and each read, so no handle stays open between calls.
 */
#include "engine/platform/EventLog.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/Device.h"

namespace engine {

std::string EventLog::Path() {
    return Device::DataFolder() + "/events.jsonl";
}

void EventLog::Append(const Json& line) {
    const std::string path = Path();
    std::ofstream out(path, std::ios::app | std::ios::binary);
    out << line.dump() << '\n';
    // Flushed before the check, so errors in writing buffered data are noticed too.
    out.flush();
    if (!out)
        LogError("EventLog: cannot append to \"" + path + "\"");
}

std::vector<Json> EventLog::ReadAll() {
    std::vector<Json> lines;
    std::ifstream in(Path(), std::ios::binary);
    std::string s;
    while (std::getline(in, s)) {
        if (s.empty())
            continue;
        // With exceptions off, a bad line, such as one cut short, yields a discarded value instead
        // of throwing.
        Json j = Json::parse(s, nullptr, false);
        if (!j.is_discarded())
            lines.push_back(std::move(j));
    }
    return lines;
}

} // namespace engine
