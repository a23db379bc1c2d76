// The profile record under "LocalUserData" and the profile built from it. A record that reads is written
// back in a form that reads to the same record; the profile built from it saves a record that builds the
// same profile again; star and coin operations on any profile stay within range.
#include <limits>

#include "GameCommon/SceneCommon/GameApp/Data/LocalUserData.h"
#include "GameScene/Game/HoppingGameUser.h"
#include "engine/prefs/PreferencesStore.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {
bool SameProfile(const GameUser& a, const GameUser& b) {
    return a.id() == b.id() && a.coin() == b.coin() && a.diamond() == b.diamond() && a.level() == b.level() &&
           a.loginDays() == b.loginDays() && a.blueprints() == b.blueprints() &&
           a.acquiredDailyReward() == b.acquiredDailyReward() &&
           a.acquiredMissionReward() == b.acquiredMissionReward() && a.levelStars() == b.levelStars();
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    SilenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::PreferencesStore prefs; // memory only
    engine::PreferencesStore::SetCurrent(&prefs);
    std::string error;
    LocalUserData record;
    if (record.FromJson(AsText(data, size), error)) {
        const std::string text = record.ToJson();
        LocalUserData again;
        FUZZ_REQUIRE(again.FromJson(text, error));
        FUZZ_REQUIRE(again.ToJson() == text);

        HoppingGameUser user;
        user.Init(record);
        HoppingGameUser rebuilt;
        LocalUserData saved;
        FUZZ_REQUIRE(
            saved.FromJson(prefs.GetString("LocalUserData", user.GetLocalUserData().ToJson()), error));
        rebuilt.Init(saved); // the same day: no second count
        FUZZ_REQUIRE(SameProfile(user, rebuilt));

        const int32_t next =
            user.level() == std::numeric_limits<int32_t>::max() ? user.level() : user.level() + 1;
        for (int32_t level : {-1, 0, 1, 2, user.level(), next, 1000})
            user.GetStar(level);
        user.UpdateLevelStar(user.level(), user.coin());
        user.AddCoin(user.diamond());
        user.ReduceCoin(user.level());
        user.AddDiamond(user.coin());
        user.ReduceDiamond(user.loginDays());
        FUZZ_REQUIRE(user.coin() >= 0 && user.coin() <= 99999);
        FUZZ_REQUIRE(user.diamond() >= 0);
    }
    engine::PreferencesStore::SetCurrent(nullptr);
    return 0;
}
