#pragma once
// What the result screen shows of a finished battle.
#include <string>

class PersonalResultPanelData {
  public:
    bool win = false;
    std::string playerName; // not filled by the game and not shown
    int coin = 0;           // coins earned (the battle's score)
    int level = 0;
    int star = 0; // 0 to 3
};
