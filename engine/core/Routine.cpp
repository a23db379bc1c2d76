/*
 * Logs an exception that escapes a routine and swallows it, so the coroutine finishes normally
 * instead of throwing into its resumer.
 */
#include "engine/core/Routine.h"

#include "engine/core/Log.h"

namespace engine {

void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        LogError(std::string("routine failed: ") + e.what());
    } catch (...) {
        LogError("routine failed with an unknown exception");
    }
}

} // namespace engine
