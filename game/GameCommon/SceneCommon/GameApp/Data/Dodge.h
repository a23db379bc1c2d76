#pragma once
// A flag kept in the preferences store under "DodgeLoginNewKey"; declared for the game, unused by its flow.

class Dodge {
  public:
    static constexpr const char* loginNewKey = "DodgeLoginNewKey";
    // True when the stored integer is greater than 0 (absent reads 0); written as 1 or 0.
    static bool loginNew();
    static void loginNew(bool value);
};
