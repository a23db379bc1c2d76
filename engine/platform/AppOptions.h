#pragma once
// Command-line options. The engine parses its own (window, clock, folders, screenshots) and hands every
// other option to the game's table; parsing refuses unknown options and bad values.
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct AppOptions {
    std::string dataDir;      // empty: the platform's per-user app data folder
    std::string resourcesDir; // empty: assets/Resources in the working folder
    bool headless = false;    // no window, no audio device, virtual clock at 60 frames per second
    long long frames = -1;    // exit after this many frames (-1: run until quit)
    unsigned long long seed = 1;
    bool seedGiven = false; // without --seed a windowed run seeds from the clock, a headless one keeps 1
    int width = 540, height = 960;
    std::string screenshot; // write the last frame as PNG here
    bool help = false;      // --help: print the usage and exit
    std::string record;     // write a recording of the run here
    std::string replay;     // play this recording instead of any input (headless unless replayWindow)
    bool replayWindow = false;
    double replaySpeed = 1; // how fast a replay window plays, 1 for the recorded pace
    bool replaySpeedGiven = false;
    bool glStats = false;    // --gl-stats: at exit, print how many GL textures and buffers are live
    bool frameStats = false; // --frame-stats: at exit, print the time of the frames' logic and rendering
};

// The options a game adds: each is a flag, or an option with one value that its parser checks (returning
// false with `error` set for a bad value).
class OptionTable {
  public:
    using ValueParser = std::function<bool(const std::string& value, std::string& error)>;
    void Flag(std::string name, std::function<void()> set);
    void Value(std::string name, std::string valueName, ValueParser parse);
    // A folder or file name, refused when empty or when it is the next option (a value forgotten).
    void Path(std::string name, std::string valueName, std::string& out);

    // Whether `name` is in the table; for a known option, takes its value from args[i + 1] when it has one.
    bool Parse(const std::vector<std::string>& args, size_t& i, std::string& error, bool& known) const;
    // " [--name VALUE] [--flag]" for the usage line.
    std::string Usage() const;

  private:
    struct Entry {
        std::string name, valueName;
        std::function<void()> flag;
        ValueParser value;
    };
    std::vector<Entry> m_Entries;
};

// Whole numbers and finite decimals written plainly ("12", "-3", "0.25": no spaces, signs "+", exponents
// or hexadecimal), for option parsers.
bool ParseWholeNumber(const std::string& s, long long& out);
bool ParseDecimal(const std::string& s, double& out);
// The check of a path option's value: not empty, not starting with '-'. Sets `error` when refused.
bool CheckPathValue(const std::string& option, const std::string& value, std::string& error);

// Parses argv: the engine's options, then those of `game`. On failure returns nothing and sets `error` to
// a message for the usage line.
std::optional<AppOptions> ParseAppOptions(const std::vector<std::string>& args, const OptionTable& game,
                                          std::string& error);
std::string AppUsage(const std::string& program, const OptionTable& game);

} // namespace engine
