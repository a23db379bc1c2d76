#include "engine/platform/AppOptions.h"

#include <charconv>
#include <cmath>

namespace engine {

namespace {
template <class T> bool ParseInt(const std::string& s, T& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}
bool ParseDouble(const std::string& s, double& out) {
    try {
        size_t used = 0;
        out = std::stod(s, &used);
        return used == s.size() && std::isfinite(out);
    } catch (...) {
        return false;
    }
}
} // namespace

const char* AppUsage() {
    return "usage: hopping [--headless] [--frames N] [--seed N] [--data-dir DIR] [--resources DIR] "
           "[--size WxH] [--screenshot FILE] [--shots DIR] [--dump-scene FILE] [--level N] [--bot] "
           "[--bot-hold S] [--exit-on-result]";
}

std::optional<AppOptions> ParseAppOptions(const std::vector<std::string>& args, std::string& error) {
    AppOptions o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless")
            o.headless = true;
        else if (a == "--bot")
            o.bot = true;
        else if (a == "--exit-on-result")
            o.exitOnResult = true;
        else if (a == "--data-dir") {
            if (!value(o.dataDir))
                return {};
        } else if (a == "--resources") {
            if (!value(o.resourcesDir))
                return {};
        } else if (a == "--screenshot") {
            if (!value(o.screenshot))
                return {};
        } else if (a == "--shots") {
            if (!value(o.shotsDir))
                return {};
        } else if (a == "--dump-scene") {
            if (!value(o.dumpScene))
                return {};
        } else if (a == "--frames") {
            if (!value(v))
                return {};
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
        } else if (a == "--level") {
            if (!value(v))
                return {};
            if (!ParseInt(v, o.level)) {
                error = "--level wants a whole number, not \"" + v + "\"";
                return {};
            }
            o.levelGiven = true;
        } else if (a == "--bot-hold") {
            if (!value(v))
                return {};
            if (!ParseDouble(v, o.botHold) || o.botHold < 0 || o.botHold > 60) {
                error = "--bot-hold wants seconds between 0 and 60, not \"" + v + "\"";
                return {};
            }
        } else if (a == "--size") {
            if (!value(v))
                return {};
            auto x = v.find('x');
            if (x == std::string::npos || !ParseInt(v.substr(0, x), o.width) ||
                !ParseInt(v.substr(x + 1), o.height) || o.width < 16 || o.height < 16 || o.width > 8192 ||
                o.height > 8192) {
                error = "--size wants WxH (16..8192), not \"" + v + "\"";
                return {};
            }
        } else {
            error = "unknown option \"" + a + "\"";
            return {};
        }
    }
    return o;
}

} // namespace engine
