#pragma once
// The game's own command-line options and what the game tells the engine about itself (title, data folder
// name, layer table). The engine parses its options and hands the others to Table(); a new option is one
// field here and one entry in Table().
#include <map>
#include <string>

#include "engine/platform/AppOptions.h"
#include "engine/platform/Engine.h"

struct GameOptions {
    int level = -1; // play this level when levelGiven (any number: the game clamps it)
    bool levelGiven = false;
    bool bot = false;
    double botHold = -1;  // seconds every bot press is held (-1: the bot chooses)
    double botWait = 0;   // seconds the bot waits, once ready, before each press (a slow player)
    double botSkill = -1; // the simulated person's release spread in milliseconds (-1: the exact player)
    bool exitOnResult = false;
    int levels = -1;       // quit after this many battles have ended (-1: no limit)
    std::string shotsDir;  // a PNG here after every finished display switch, and one at exit
    std::string dumpScene; // the scene-object tree as JSON here at exit
    std::string lang;      // the language of the screens ("zh", "en"), whatever the player's locale says

    // The parsers of the options above, writing into this object.
    engine::OptionTable Table();
    // Whether an automatic player presses for this run.
    bool Automatic() const { return bot || botHold >= 0 || botWait > 0 || botSkill >= 0; }

    // What a recording keeps of the game beside the engine's part: "level" (the level asked for, empty for
    // none), "date" (the date the game sees, YYYY-MM-DD, on which the profile's login days turn) and "lang"
    // (the language of the screens, whose words size the buttons).
    std::map<std::string, std::string> ReplayFacts() const;
    // Takes them for a replay: the level becomes the one asked for, the language the one chosen, and the game
    // sees the recorded date. False with `error` when a fact cannot be used.
    bool UseReplayFacts(const std::map<std::string, std::string>& facts, std::string& error);
};

// The game's title, data folder name ("Hopping"/"Hopping"), named layers and version (the app's version and
// build number, which a replay must match).
engine::GameConfig HoppingConfig();
