#pragma once
// The stored form of the player profile: the JSON record kept under "LocalUserData". Written as one compact
// object with the members in declaration order (null arrays as null); read leniently: members in any order,
// unknown ones ignored, missing or mistyped ones left at 0 or null, numbers clamped to their field's range.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class GameUser;

class LocalUserData {
  public:
    using IntList = std::optional<std::vector<int32_t>>;

    virtual ~LocalUserData() = default;

    int64_t id = 0;
    int32_t coin = 0;
    int32_t diamond = 0;
    int32_t level = 0;
    IntList blueprints;
    int32_t loginDays = 0;
    IntList acquiredDailyRewared;
    IntList acquiredMissionReward;
    IntList levelStars;

    // Turns a fresh record into the first-launch record.
    void InitTestData();
    static LocalUserData User2Data(const GameUser& user);

    std::string ToJson() const;
    // Fills this record from JSON text; false with `error` set when the text is not a JSON object.
    bool FromJson(std::string_view text, std::string& error);
};
