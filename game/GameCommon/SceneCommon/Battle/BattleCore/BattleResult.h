#pragma once
// The outcome of one battle, handed out by the battle controller when the battle ends.
struct BattleResult {
    int level = 0;
    int score = 0;
    bool win = false;
    int star = 0;
};
