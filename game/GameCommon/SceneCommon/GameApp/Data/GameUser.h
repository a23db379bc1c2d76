#pragma once
// The player profile: coins, diamonds, current level, best stars per level, days of play. Loaded once from
// the record under "LocalUserData" and written back as a whole after every change of coins, diamonds or
// level; a launch on a new day of the month counts one more day of play.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class LocalUserData;

class GameUser {
  public:
    using IntList = std::optional<std::vector<int32_t>>;

    // Preferences key of the day of the month (1-31) of the last launch that counted as a new day.
    static constexpr const char* LastLoginDayKey = "LastLoginDay_Key";
    static constexpr int32_t kMaxCoin = 99999;
    // A count plus an amount, held at the 32-bit limits instead of wrapping (a stored count may be anything).
    static int32_t SaturatedSum(int64_t count, int64_t amount);

    // Handlers taking one integer; raised synchronously, in subscription order.
    class Event {
      public:
        using Handler = std::function<void(int32_t)>;
        int Add(Handler handler);
        void Remove(int subscription);
        bool HasSubscribers() const { return !m_Handlers.empty(); }
        void Raise(int32_t value) const;
        void Clear() { m_Handlers.clear(); }

      private:
        std::vector<std::pair<int, Handler>> m_Handlers;
        int m_Next = 1;
    };
    // Raised after the coin or diamond count changed, with the requested count.
    static Event onUpdateCoin;
    static Event onUpdateDiamond;

    virtual ~GameUser() = default;

    int64_t id() const { return m_Id; }
    const std::optional<std::string>& name() const { return m_Name; }
    int32_t coin() const { return m_Coin; }
    int32_t diamond() const { return m_Diamond; }
    int32_t level() const { return m_Level; }
    const IntList& blueprints() const { return m_Blueprints; }
    const IntList& acquiredDailyReward() const { return m_AcquiredDailyReward; }
    const IntList& acquiredMissionReward() const { return m_AcquiredMissionReward; }
    int32_t loginDays() const { return m_LoginDays; }
    const IntList& levelStars() const { return m_LevelStars; }

    void Init(const LocalUserData& localUserData);
    void UpdateLocalData();
    LocalUserData GetLocalUserData() const;

    // `updateRemote` has no effect: there is no server.
    void UpdateCoin(int32_t coin, bool updateRemote);
    void UpdateDiamond(int32_t diamond, bool updateRemote);
    void AddCoin(int32_t num);
    void ReduceCoin(int32_t num);
    void AddDiamond(int32_t num);
    void ReduceDiamond(int32_t num);
    void UpdateLevel(int32_t level);
    // Raises the best star count of a level (numbered from 1) and saves when it rose; never lowers it.
    void UpdateLevelStar(int32_t level, int32_t star);
    int32_t GetStar(int32_t level) const;

  private:
    static int32_t lastLoginDay();
    static void lastLoginDay(int32_t day);
    void LogStarRange(int32_t level) const;

    int64_t m_Id = 0;
    std::optional<std::string> m_Name;
    int32_t m_Coin = 0;
    int32_t m_Diamond = 0;
    int32_t m_Level = 0;
    IntList m_Blueprints;
    IntList m_AcquiredDailyReward;
    IntList m_AcquiredMissionReward;
    int32_t m_LoginDays = 0;
    IntList m_LevelStars;
};
