/*
 * Holds the player's profile in memory and mirrors it into the preferences store. Init copies a
 * loaded record, mends its level and star list and counts a new day of play. After that, a change
 * to a count, the level or a best star total rewrites the whole record as JSON. Coin and diamond
 * changes then raise a static event, and the add and reduce methods go through the same update
 * methods, so saving and notifying stay together.
 */
#include "GameCommon/SceneCommon/GameApp/Data/GameUser.h"

#include <algorithm>
#include <limits>

#include "GameCommon/Common/Utility/GameDebug.h"
#include "GameCommon/SceneCommon/GameApp/Data/LocalUserData.h"
#include "GameCommon/SceneCommon/GameApp/DeviceFacts.h"
#include "GameCommon/SceneCommon/GameApp/Game.h"
#include "engine/prefs/PreferencesStore.h"

// The events are shared by all profiles, so a handler stays subscribed until it is removed or the
// event is cleared, even when the profile object is replaced.
GameUser::Event GameUser::onUpdateCoin;
GameUser::Event GameUser::onUpdateDiamond;

namespace {
// Sums and differences of counts stay inside the 32-bit range instead of wrapping.
int32_t Clamped(int64_t v) {
    using L = std::numeric_limits<int32_t>;
    return static_cast<int32_t>(std::clamp<int64_t>(v, L::min(), L::max()));
}
} // namespace

int32_t GameUser::SaturatedSum(int64_t count, int64_t amount) {
    // The sum is formed in 64 bits: 2147483647 + 1 becomes 2147483648 and is then held at
    // 2147483647.
    return Clamped(count + amount);
}

int GameUser::Event::Add(Handler handler) {
    // Ids count up and are not reused after Remove, so an old id cannot remove a newer handler.
    int id = m_Next++;
    m_Handlers.emplace_back(id, std::move(handler));
    return id;
}

void GameUser::Event::Remove(int subscription) {
    std::erase_if(m_Handlers, [&](const auto& h) { return h.first == subscription; });
}

// Because a copy is walked, a handler removed during the call still runs in this round, and one
// added during it waits for the next.
void GameUser::Event::Raise(int32_t value) const {
    auto handlers = m_Handlers; // a handler may unsubscribe while being called
    for (auto& [id, handler] : handlers)
        if (handler)
            handler(value);
}

int32_t GameUser::lastLoginDay() {
    return engine::PreferencesStore::Current().GetInt(LastLoginDayKey, 0);
}

void GameUser::lastLoginDay(int32_t day) {
    engine::PreferencesStore::Current().SetInt(LastLoginDayKey, day);
}

void GameUser::Init(const LocalUserData& data) {
    m_Id = data.id;
    m_Coin = data.coin;
    m_Diamond = data.diamond;
    // A stored level outside 0..maxLevel plays as the routing clamps it and is stored back so, rather than
    // kept and counted on from.
    m_Level = Game::ClampLevel(data.level);
    const bool levelMended = m_Level != data.level;
    m_LoginDays = data.loginDays;
    if (data.blueprints)
        m_Blueprints = *data.blueprints;
    if (data.acquiredDailyRewared)
        m_AcquiredDailyReward = *data.acquiredDailyRewared;
    if (data.acquiredMissionReward)
        m_AcquiredMissionReward = *data.acquiredMissionReward;

    const size_t maxLevel = static_cast<size_t>(std::max(0, Game::maxLevel()));
    std::vector<int32_t> stars = data.levelStars ? *data.levelStars : std::vector<int32_t>();
    // Pads the list so that each level up to maxLevel has a slot for GetStar and UpdateLevelStar;
    // a longer stored list is not cut.
    if (stars.size() < maxLevel)
        stars.resize(maxLevel, 0);
    m_LevelStars = std::move(stars);

    const int32_t today = DeviceFacts::Current().LocalNow().day;
    // With nothing stored the day reads 0, which is no day of the month, so a first launch counts
    // as a new day.
    if (today != lastLoginDay()) {
        m_LoginDays = Clamped(int64_t(m_LoginDays) + 1);
        lastLoginDay(today);
        GameDebug::LogError("登录天数+1:" + std::to_string(m_LoginDays));
        // This writes the whole record, a mended level included, so the other branch is needed
        // only when the day has not changed.
        UpdateLocalData();
    } else if (levelMended) {
        UpdateLocalData();
    }
    if (levelMended)
        GameDebug::Log("stored level " + std::to_string(data.level) + " is outside " +
                       std::to_string(Game::minLevel) + ".." + std::to_string(Game::maxLevel()) + ": level " +
                       std::to_string(m_Level) + " is stored");
}

LocalUserData GameUser::GetLocalUserData() const {
    return LocalUserData::User2Data(*this);
}

void GameUser::UpdateLocalData() {
    std::string text = GetLocalUserData().ToJson();
    engine::PreferencesStore::Current().SetString(Game::LocalUserDataKey, text);
    GameDebug::Log("更新本地数据：" + text);
}

void GameUser::UpdateCoin(int32_t coin, bool) {
    GameDebug::Log("金币由" + std::to_string(m_Coin) + " 更新为：" + std::to_string(coin));
    // A request for 120000 stores 99999, yet the handlers receive 120000; a handler that needs the
    // stored count must read coin(). Saving comes first, so handlers run after the record is
    // written.
    m_Coin = coin >= kMaxCoin ? kMaxCoin : coin;
    UpdateLocalData();
    if (onUpdateCoin.HasSubscribers())
        onUpdateCoin.Raise(coin);
}

void GameUser::UpdateDiamond(int32_t diamond, bool) {
    m_Diamond = diamond;
    UpdateLocalData();
    if (onUpdateDiamond.HasSubscribers())
        onUpdateDiamond.Raise(diamond);
}

void GameUser::AddCoin(int32_t num) {
    // A negative amount works as a reduction that stops at 0: 5 coins and -8 give 0.
    UpdateCoin(Clamped(std::max<int64_t>(0, int64_t(m_Coin) + num)), false);
}

void GameUser::ReduceCoin(int32_t num) {
    // The log shows the raw difference and the profile the limited one: 30 minus 50 logs -20 and
    // stores 0.
    const int64_t to = int64_t(m_Coin) - num;
    GameDebug::Log("coin :" + std::to_string(m_Coin) + " 减去：" + std::to_string(num) +
                   " to:" + std::to_string(to));
    UpdateCoin(Clamped(std::max<int64_t>(0, to)), false);
}

void GameUser::AddDiamond(int32_t num) {
    // Diamonds have no cap like kMaxCoin, only the 32-bit limit.
    UpdateDiamond(Clamped(std::max<int64_t>(0, int64_t(m_Diamond) + num)), false);
}

void GameUser::ReduceDiamond(int32_t num) {
    UpdateDiamond(Clamped(std::max<int64_t>(0, int64_t(m_Diamond) - num)), false);
}

void GameUser::UpdateLevel(int32_t level) {
    // The level is taken as given; Game::ClampLevel is applied when Init loads the record.
    m_Level = level;
    UpdateLocalData();
}

void GameUser::LogStarRange(int32_t level) const {
    const size_t count = m_LevelStars ? m_LevelStars->size() : 0;
    GameDebug::LogError("m_LevelStars.Count：" + std::to_string(count) + "   level：" +
                        std::to_string(level));
}

void GameUser::UpdateLevelStar(int32_t level, int32_t star) {
    // Level 1 is index 0. The subtraction is done in 64 bits so that the lowest int32_t cannot
    // overflow.
    const int64_t i = int64_t(level) - 1;
    if (i < 0)
        return;
    if (!m_LevelStars || i >= static_cast<int64_t>(m_LevelStars->size())) {
        LogStarRange(level);
        return;
    }
    int32_t& best = (*m_LevelStars)[static_cast<size_t>(i)];
    if (star > best) {
        best = star;
        // Saved at once, so that a level's stars survive the app being closed on the result screen.
        UpdateLocalData();
    }
}

int32_t GameUser::GetStar(int32_t level) const {
    const int64_t i = int64_t(level) - 1;
    if (m_LevelStars && i >= 0 && i < static_cast<int64_t>(m_LevelStars->size()))
        return (*m_LevelStars)[static_cast<size_t>(i)];
    // A level outside the list is logged and answers 0, the same value as a level without stars.
    LogStarRange(level);
    return 0;
}
