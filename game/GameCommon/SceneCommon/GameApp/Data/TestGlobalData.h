#pragma once
// Two development flags for the run of the app; both always read false, writing only stores the flag.

class TestGlobalData {
  public:
    static inline bool isFirstTimeLaunchGame = false;
    static inline bool ignoreGameFlow = true;

    static bool IsFirstTimeLaunchGame() { return false; }
    static void IsFirstTimeLaunchGame(bool value) { isFirstTimeLaunchGame = value; }
    static bool IgnoreGameFlow() { return false; }
    static void IgnoreGameFlow(bool value) { ignoreGameFlow = value; }
};
