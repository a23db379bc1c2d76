#pragma once
// Names of the game's sound clips (found in the UI and battle sound folders).
#include <string>

class Audio {
  public:
    static inline std::string sound_power_up = "power_up";
    static inline const std::string btn_common = "sound_click_ui";
    static inline const std::string btn_big = "sound_button_click_ui";
    static inline const std::string MUS_SYS_shield = "MUS_SYS_shield";
    static inline const std::string floatTips = "sfx_button_030";
    static inline const std::string num_add = "sound_grow_ui";
    static inline const std::string me_win = "me_win";
    static inline const std::string me_lose = "me_lose";
    static inline const std::string sound_coin = "sound_coin";
    static inline const std::string sound_swamp = "sound_swamp";
    static inline const std::string sound_sand = "sound_sand";
    static inline const std::string sound_water = "sound_water";
    static inline const std::string sound_blocks = "sound_blocks";
    static inline const std::string sound_jump = "sound_jump";
    // The result's rewards: a star landing in its slot, a coin reaching the counter.
    static inline const std::string star_pop = "sound_star_pop";
    static inline const std::string coin_tick = "sound_coin_tick";
};
