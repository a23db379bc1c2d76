/*
 * Turns each call into one record appended to the event log, marked with the analytics service and
 * the event's name; no state is kept between calls.
 */
#include "engine/platform/Analytics.h"

#include <nlohmann/json.hpp>

#include "engine/platform/EventLog.h"

namespace engine {

void Analytics::GameStarted(const std::string& level) {
    EventLog::Append({{"service", "analytics"}, {"event", "gameStarted"}, {"level", level}});
}

void Analytics::GameFinished(bool completed, float score, const std::string& level) {
    EventLog::Append({{"service", "analytics"},
                      {"event", "gameFinished"},
                      {"completed", completed},
                      {"score", score},
                      {"level", level}});
}

} // namespace engine
