/*
 * Keeps an append-only log of JSON objects, one per line, and reads it back whole; a failed append
 * is only logged, and a file that cannot be read gives an empty list.
 */
#include "engine/platform/EventLog.h"

#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/FileAccess.h"
#include "engine/core/Log.h"
#include "engine/platform/Device.h"

namespace engine {

std::string EventLog::Path() {
    return Device::DataFolder() + "/events.jsonl";
}

void EventLog::Append(const Json& line) {
    const std::string path = Path();
    std::string error;
    // dump() without an indent escapes line breaks inside strings, so each object stays on one
    // line, as ReadAll's splitting needs.
    if (!AppendOutsideFile(path, line.dump() + '\n', error))
        LogError("EventLog: cannot append to \"" + path + "\": " + error);
}

std::vector<Json> EventLog::ReadAll() {
    std::vector<Json> lines;
    std::string text;
    if (!ReadOutsideFile(Path(), text))
        return lines;
    std::istringstream in(text);
    std::string s;
    while (std::getline(in, s)) {
        if (s.empty())
            continue;
        // With exceptions off, a bad line comes back as a discarded value and costs only itself.
        Json j = Json::parse(s, nullptr, false);
        if (!j.is_discarded())
            lines.push_back(std::move(j));
    }
    return lines;
}

} // namespace engine
