#pragma once
// The record of one map file: the level template's map id, the mode and two values that travel with a battle.
#include <cstdint>
#include <string>
#include <string_view>

class BattleMapData {
  public:
    int32_t mapId = 0;
    int32_t mode = 0;
    int32_t targetScore = 0;
    int32_t limitTime = 0;

    // Fills the record from the JSON text of a map file: missing members stay 0, unknown ones are ignored;
    // false with `error` set when the text is not a JSON object or a member is not a 32-bit integer.
    bool FromJson(std::string_view text, std::string& error);
    std::string ToJson() const;
};
