#pragma once
// Command-line options of the executable. Parsing refuses unknown options and bad values.
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct AppOptions {
    std::string dataDir;      // empty: the platform's per-user app data folder
    std::string resourcesDir; // empty: assets/Resources next to the sources or the executable
    bool headless = false;    // no window, no audio device, virtual clock at 60 frames per second
    long long frames = -1;    // exit after this many frames (-1: run until quit)
    unsigned long long seed = 1;
    int width = 540, height = 960;
    std::string screenshot; // write the last frame as PNG here
    std::string shotsDir;   // write a PNG here after every finished display switch, and one at exit
    std::string dumpScene;  // write the scene-object tree as JSON here at exit
    int level = -1;         // play this level when levelGiven (any number: the game clamps it)
    bool levelGiven = false;
    bool bot = false;
    double botHold = -1; // seconds every bot press is held (-1: the bot chooses)
    bool exitOnResult = false;
};

// Parses argv; on failure returns nothing and sets `error` to a message for the usage line.
std::optional<AppOptions> ParseAppOptions(const std::vector<std::string>& args, std::string& error);
const char* AppUsage();

} // namespace engine
