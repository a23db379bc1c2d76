#pragma once
// One player of a battle; the game puts exactly one, copied from the profile.
#include <cstdint>
#include <optional>
#include <string>

class BattlePlayerData {
  public:
    int64_t playerId = 0;
    std::optional<std::string> name; // absent when the profile has no name
    int32_t roleId = 0;
    float speed = 0;
};
