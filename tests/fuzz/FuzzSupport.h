#pragma once
// Shared by the fuzz targets: a property that does not hold aborts with its text (libFuzzer then keeps the
// input), and the engine log is silenced so that refused inputs do not flood the output.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/Log.h"

#define FUZZ_REQUIRE(cond)                                                                                   \
    do {                                                                                                     \
        if (!(cond)) {                                                                                       \
            std::fprintf(stderr, "property does not hold: %s (%s:%d)\n", #cond, __FILE__, __LINE__);         \
            std::abort();                                                                                    \
        }                                                                                                    \
    } while (0)

inline void SilenceLog() {
    engine::SetLogSink([](engine::LogLevel, std::string_view) {});
}

inline std::string AsText(const uint8_t* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}
