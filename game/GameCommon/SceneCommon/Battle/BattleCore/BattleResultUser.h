#pragma once
// Per-player details of a battle's outcome; carried for completeness, nothing fills it yet.
#include <cstdint>
#include <string>
#include <vector>

struct BattleResultUser {
    int64_t userId = 0;
    std::string name;
    int lastLvUpPoint = 0;
    int roleId = 0;
    int skinId = 0;
    int level = 0;
    int getCoin = 0;
    int getDiamond = 0;
    int getRankingPoints = 0;
    bool myWin = false;
    std::vector<int> propsRemain;
    int equipCount = 0;
};
