/*
 * Fills a GameOptions from two sources, the command line and the facts stored in a recording, and
 * builds the configuration handed to the engine. Table() gives parsers bound to one object, so
 * that object has to stay in place while the table is in use. ReplayFacts() and UseReplayFacts()
 * are the two ends of one format: the keys "level", "date" and "lang", where an empty value means
 * not set. The date passes through DeviceFacts in both directions, so a run recorded during a
 * replay keeps the replayed day.
 */
#include "GameScene/Game/GameOptions.h"

#include <cstdio>
#include <limits>

#include "GameCommon/Common/View/UI/Words.h"
#include "GameCommon/SceneCommon/GameApp/AppBuildInfo.h"
#include "GameCommon/SceneCommon/GameApp/DeviceFacts.h"
#include "GameScene/Game/GameModule.h"

namespace {
// The device as it was on the recorded day (the time of day stays the clock's).
class RecordedDayFacts : public DeviceFacts {
  public:
    LocalDateTime day;
    LocalDateTime LocalNow() const override {
        // The base class is called by name to read the real clock; only year, month and day are
        // replaced. A run that passes midnight therefore stays on the recorded day while its hours
        // start again from zero.
        LocalDateTime t = DeviceFacts::LocalNow();
        t.year = day.year;
        t.month = day.month;
        t.day = day.day;
        return t;
    }
};
} // namespace

engine::OptionTable GameOptions::Table() {
    engine::OptionTable t;
    t.Value("--level", "N", [this](const std::string& v, std::string& error) {
        long long n = 0;
        // The range is checked on the long long before the cast: 2147483648 is refused instead of
        // wrapping to a negative level. Negative numbers pass, which is why levelGiven, not the
        // value -1, tells whether a level was asked for.
        if (!engine::ParseWholeNumber(v, n) || n < std::numeric_limits<int>::min() ||
            n > std::numeric_limits<int>::max()) {
            error = "--level wants a whole number, not \"" + v + "\"";
            return false;
        }
        level = static_cast<int>(n);
        levelGiven = true;
        return true;
    });
    t.Flag("--bot", [this] { bot = true; });
    t.Value("--bot-hold", "S", [this](const std::string& v, std::string& error) {
        // The number is parsed straight into the field, so after a refusal botHold may already
        // hold it (61, for example) and the object is not to be used. A hold of 0 is accepted and
        // makes the run automatic, as the unset value is -1.
        if (!engine::ParseDecimal(v, botHold) || botHold < 0 || botHold > 60) {
            error = "--bot-hold wants seconds between 0 and 60, not \"" + v + "\"";
            return false;
        }
        return true;
    });
    t.Value("--bot-wait", "S", [this](const std::string& v, std::string& error) {
        // A wait of 0 equals the default, so by itself it does not make the run automatic.
        if (!engine::ParseDecimal(v, botWait) || botWait < 0 || botWait > 60) {
            error = "--bot-wait wants seconds between 0 and 60, not \"" + v + "\"";
            return false;
        }
        return true;
    });
    t.Value("--bot-skill", "MS", [this](const std::string& v, std::string& error) {
        if (!engine::ParseDecimal(v, botSkill) || botSkill < 0 || botSkill > 1000) {
            error = "--bot-skill wants milliseconds between 0 and 1000, not \"" + v + "\"";
            return false;
        }
        return true;
    });
    t.Flag("--exit-on-result", [this] { exitOnResult = true; });
    t.Value("--levels", "N", [this](const std::string& v, std::string& error) {
        long long n = 0;
        // The upper bound keeps the cast to int lossless.
        if (!engine::ParseWholeNumber(v, n) || n < 1 || n > 1000000) {
            error = "--levels wants a whole number >= 1, not \"" + v + "\"";
            return false;
        }
        levels = static_cast<int>(n);
        return true;
    });
    t.Path("--shots", "DIR", shotsDir);
    t.Path("--dump-scene", "FILE", dumpScene);
    t.Value("--lang", "CODE", [this](const std::string& v, std::string& error) {
        // An empty code is refused because an empty lang stands for no choice made.
        if (v.empty()) {
            error = "--lang wants a language code such as zh or en";
            return false;
        }
        lang = v;
        return true;
    });
    return t;
}

std::map<std::string, std::string> GameOptions::ReplayFacts() const {
    const LocalDateTime now = DeviceFacts::Current().LocalNow();
    char date[16];
    std::snprintf(date, sizeof date, "%04d-%02d-%02d", now.year, now.month, now.day);
    // The language is the one in use, not the option, so Words::SetCurrent has to run before this.
    // A level of -1 that was asked for is stored as "-1", distinct from the empty text.
    return {{"level", levelGiven ? std::to_string(level) : std::string()},
            {"date", date},
            {"lang", Words::Code(Words::Current())}};
}

// Facts are applied in turn, so a bad date returns false with level and language already changed.
// The error has no subject; the caller puts the name of the replay before it.
bool GameOptions::UseReplayFacts(const std::map<std::string, std::string>& facts, std::string& error) {
    auto fact = [&](const char* name) {
        auto it = facts.find(name);
        return it == facts.end() ? std::string() : it->second;
    };
    if (const std::string v = fact("level"); !v.empty()) {
        long long n = 0;
        if (!engine::ParseWholeNumber(v, n) || n < std::numeric_limits<int>::min() ||
            n > std::numeric_limits<int>::max()) {
            error = "has a level that is not a whole number (\"" + v + "\")";
            return false;
        }
        level = static_cast<int>(n);
        levelGiven = true;
    }
    if (const std::string v = fact("lang"); !v.empty())
        lang = v;
    if (const std::string v = fact("date"); !v.empty()) {
        // Static because DeviceFacts is given its address and uses it after this call returns. It
        // is installed only once the date has parsed.
        static RecordedDayFacts recorded;
        if (!DeviceFacts::ParseDate(v, recorded.day)) {
            error = "has a date that is not YYYY-MM-DD (\"" + v + "\")";
            return false;
        }
        DeviceFacts::SetCurrent(&recorded);
    }
    return true;
}

engine::GameConfig HoppingConfig() {
    engine::GameConfig c;
    c.title = "Hopping";
    c.organisation = "Hopping";
    c.application = "Hopping";
    // Layers 8 and 9 are "Cube" and "Player", so that the gameplay's raw layer numbers and names agree.
    c.layers = {{8, "Cube"}, {9, "Player"}, {10, "Wall"}};
    c.registrations = {RegisterGameModule};
    c.version = [] {
        return AppBuildInfo::appVersionString() + " build " + std::to_string(AppBuildInfo::buildNumber());
    };
    return c;
}
