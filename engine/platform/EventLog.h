#pragma once
// The stand-in for the external analytics and social-network services: every call appends one JSON object
// as a line to "events.jsonl" in the data folder, so that what the game sent can be read back.
#include <string>
#include <vector>

#include "engine/reflect/Field.h"

namespace engine {

class EventLog {
  public:
    static void Append(const Json& line);
    static std::string Path();
    // Every line of the file, parsed; lines that do not parse are skipped.
    static std::vector<Json> ReadAll();
};

} // namespace engine
