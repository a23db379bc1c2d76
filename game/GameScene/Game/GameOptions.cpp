#include "GameScene/Game/GameOptions.h"

#include <limits>

#include "GameScene/Game/GameModule.h"

engine::OptionTable GameOptions::Table() {
    engine::OptionTable t;
    t.Value("--level", "N", [this](const std::string& v, std::string& error) {
        long long n = 0;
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
        if (!engine::ParseDecimal(v, botHold) || botHold < 0 || botHold > 60) {
            error = "--bot-hold wants seconds between 0 and 60, not \"" + v + "\"";
            return false;
        }
        return true;
    });
    t.Value("--bot-wait", "S", [this](const std::string& v, std::string& error) {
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
        if (v.empty()) {
            error = "--lang wants a language code such as zh or en";
            return false;
        }
        lang = v;
        return true;
    });
    return t;
}

engine::GameConfig HoppingConfig() {
    engine::GameConfig c;
    c.title = "Hopping";
    c.organisation = "Hopping";
    c.application = "Hopping";
    // Layers 8 and 9 are "Cube" and "Player", so that the gameplay's raw layer numbers and names agree.
    c.layers = {{8, "Cube"}, {9, "Player"}, {10, "Wall"}};
    c.registrations = {RegisterGameModule};
    return c;
}
