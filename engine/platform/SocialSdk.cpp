/*
 * Keeps one process-wide flag, set by initialising and cleared by Reset, and appends an event-log
 * entry for the other calls, even for a query of the flag.
 */
#include "engine/platform/SocialSdk.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/EventLog.h"

namespace engine {

namespace {
bool g_Initialized = false;
} // namespace

bool SocialSdk::IsInitialized() {
    EventLog::Append({{"service", "social"}, {"event", "isInitialized"}, {"result", g_Initialized}});
    return g_Initialized;
}

void SocialSdk::Initialize(const std::function<void()>& onInitialized) {
    EventLog::Append({{"service", "social"}, {"event", "initialize"}});
    // Set before the callback runs, so a callback that queries IsInitialized gets true; an
    // exception from the callback is logged and leaves the flag set.
    g_Initialized = true;
    if (!onInitialized)
        return;
    try {
        onInitialized();
    } catch (const std::exception& e) {
        LogError(std::string("SocialSdk: the initialisation callback failed: ") + e.what());
    } catch (...) {
        LogError("SocialSdk: the initialisation callback failed");
    }
}

void SocialSdk::ActivateApp() {
    EventLog::Append({{"service", "social"}, {"event", "activateApp"}});
}

void SocialSdk::LogAppEvent(const std::string& name) {
    EventLog::Append({{"service", "social"}, {"event", "appEvent"}, {"name", name}});
}

void SocialSdk::Reset() {
    g_Initialized = false;
}

} // namespace engine
