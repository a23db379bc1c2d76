#pragma once
// The states of a destructible block and their names.
#include <string>

class BlockEntityState {
  public:
    static constexpr int State_Normal = 0;
    static constexpr int State_Destroied = 1;
    static std::string GetStateName(int state) {
        switch (state) {
        case State_Normal:
            return "Normal";
        case State_Destroied:
            return "Destroied";
        default:
            return "Unknown";
        }
    }
};
