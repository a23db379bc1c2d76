/*
 * Turns the argument list into an AppOptions value, or into an error message when anything is
 * refused. One loop index walks the arguments: an option that takes a value moves it onto that
 * value, and the loop then steps past it. Engine options are matched first and the rest go to the
 * game's table, which shares the same index. Rules that involve several options are checked after
 * the loop, so the order on the command line does not matter to them.
 */
#include "engine/platform/AppOptions.h"

#include <charconv>
#include <cmath>

namespace engine {

namespace {
// The end pointer must reach the end of the string, so "12x" is refused although 12 was read from
// it. Empty text, overflow and a minus sign on an unsigned type fail as well. After a refusal
// `out` may already hold the leading digits.
template <class T> bool ParseInt(const std::string& s, T& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}
} // namespace

bool ParseWholeNumber(const std::string& s, long long& out) {
    return ParseInt(s, out);
}

bool ParseDecimal(const std::string& s, double& out) {
    double v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::fixed);
    // The fixed format stops at the "e" of "1e3", which then fails the end check. It still accepts
    // "inf" and "nan", hence the finiteness test. `out` keeps its old value on every refusal.
    if (ec != std::errc() || p != s.data() + s.size() || !std::isfinite(v))
        return false;
    out = v;
    return true;
}

bool CheckPathValue(const std::string& option, const std::string& value, std::string& error) {
    if (value.empty() || value[0] == '-') {
        error = option + " wants a path, not \"" + value + "\"";
        return false;
    }
    return true;
}

void OptionTable::Flag(std::string name, std::function<void()> set) {
    m_Entries.push_back({std::move(name), {}, std::move(set), {}});
}

void OptionTable::Value(std::string name, std::string valueName, ValueParser parse) {
    m_Entries.push_back({std::move(name), std::move(valueName), {}, std::move(parse)});
}

void OptionTable::Path(std::string name, std::string valueName, std::string& out) {
    // Copied before `name` is moved away, since the parser needs it for its message. The parser
    // keeps a reference to `out`, which must therefore outlive every Parse of this table.
    std::string option = name;
    Value(std::move(name), std::move(valueName), [option, &out](const std::string& v, std::string& error) {
        if (!CheckPathValue(option, v, error))
            return false;
        out = v;
        return true;
    });
}

// An unknown option returns true with `known` false, so callers must test both; false means a
// known option had a missing or bad value. The first entry with a matching name wins.
bool OptionTable::Parse(const std::vector<std::string>& args, size_t& i, std::string& error,
                        bool& known) const {
    known = false;
    for (const Entry& e : m_Entries) {
        if (e.name != args[i])
            continue;
        known = true;
        // An entry with a flag function takes no value, so `i` stays where it is.
        if (e.flag) {
            e.flag();
            return true;
        }
        if (i + 1 >= args.size()) {
            error = e.name + " needs a value";
            return false;
        }
        // Leaves `i` on the value, not after it; the caller's own increment moves on to the next
        // option.
        return e.value(args[++i], error);
    }
    return true;
}

std::string OptionTable::Usage() const {
    std::string out;
    for (const Entry& e : m_Entries)
        out += " [" + e.name + (e.valueName.empty() ? "" : " " + e.valueName) + "]";
    return out;
}

std::string AppUsage(const std::string& program, const OptionTable& game) {
    return "usage: " + program +
           " [--headless] [--frames N] [--seed N] [--data-dir DIR] [--resources DIR] [--size WxH] "
           "[--screenshot FILE] [--gl-stats] [--frame-stats] [--record FILE] [--replay FILE] "
           "[--replay-window] "
           "[--replay-speed X] [--help]" +
           game.Usage();
}

std::optional<AppOptions> ParseAppOptions(const std::vector<std::string>& args, const OptionTable& game,
                                          std::string& error) {
    AppOptions o;
    for (size_t i = 0; i < args.size(); ++i) {
        // A reference into `args`, so it still names the option after `i` has moved on to its
        // value.
        const std::string& a = args[i];
        // Takes whatever comes next, even another option: "--frames --seed" is refused only later,
        // when "--seed" fails to parse as a number.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        auto path = [&](std::string& out) { return value(out) && CheckPathValue(a, out, error); };
        std::string v;
        if (a == "--headless")
            o.headless = true;
        else if (a == "--help" || a == "-h")
            o.help = true;
        else if (a == "--gl-stats")
            o.glStats = true;
        else if (a == "--frame-stats")
            o.frameStats = true;
        else if (a == "--data-dir") {
            if (!path(o.dataDir))
                return {};
        } else if (a == "--resources") {
            if (!path(o.resourcesDir))
                return {};
        } else if (a == "--screenshot") {
            if (!path(o.screenshot))
                return {};
        } else if (a == "--record") {
            if (!path(o.record))
                return {};
        } else if (a == "--replay") {
            if (!path(o.replay))
                return {};
        } else if (a == "--replay-window") {
            o.replayWindow = true;
        } else if (a == "--replay-speed") {
            if (!value(v))
                return {};
            if (!ParseDecimal(v, o.replaySpeed) || o.replaySpeed < 0.05 || o.replaySpeed > 100) {
                error = "--replay-speed wants a factor between 0.05 and 100, not \"" + v + "\"";
                return {};
            }
            o.replaySpeedGiven = true;
        } else if (a == "--frames") {
            if (!value(v))
                return {};
            // Zero is accepted, but -1, the default that means no limit, cannot be typed.
            if (!ParseInt(v, o.frames) || o.frames < 0) {
                error = "--frames wants a whole number >= 0, not \"" + v + "\"";
                return {};
            }
        } else if (a == "--seed") {
            if (!value(v))
                return {};
            if (!ParseInt(v, o.seed)) {
                error = "--seed wants a whole number >= 0, not \"" + v + "\"";
                return {};
            }
            o.seedGiven = true;
        } else if (a == "--size") {
            if (!value(v))
                return {};
            // "540x960" splits at index 3 into "540" and "960". "540x" leaves an empty height and
            // "540x960x2" leaves "960x2", and ParseInt refuses both.
            auto x = v.find('x');
            if (x == std::string::npos || !ParseInt(v.substr(0, x), o.width) ||
                !ParseInt(v.substr(x + 1), o.height) || o.width < 16 || o.height < 16 || o.width > 8192 ||
                o.height > 8192) {
                error = "--size wants WxH (16..8192), not \"" + v + "\"";
                return {};
            }
        } else {
            bool known = false;
            if (!game.Parse(args, i, error, known))
                return {};
            if (!known) {
                error = "unknown option \"" + a + "\"";
                return {};
            }
        }
    }
    // When both replay options are given without a recording, the message names --replay-window.
    if (o.replay.empty() && (o.replayWindow || o.replaySpeedGiven)) {
        error = std::string(o.replayWindow ? "--replay-window" : "--replay-speed") + " needs --replay FILE";
        return {};
    }
    if (!o.replay.empty() && !o.record.empty()) {
        error = "--record and --replay cannot be used together";
        return {};
    }
    // A replay file is certain to be set here, so this refuses a speed for a replay that nobody
    // watches.
    if (o.replaySpeedGiven && !o.replayWindow) {
        error = "--replay-speed is for watching with --replay-window";
        return {};
    }
    if (o.replayWindow && o.headless) {
        error = "--replay-window and --headless cannot be used together";
        return {};
    }
    // A replay plays on the virtual clock unless it is watched.
    if (!o.replay.empty() && !o.replayWindow)
        o.headless = true;
    return o;
}

} // namespace engine
