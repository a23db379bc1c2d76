// Map files: a map that reads is written back in a form that reads to the same map.
#include "GameCommon/SceneCommon/Battle/BattleCore/BattleMapData.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    SilenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    BattleMapData map;
    std::string error;
    if (!map.FromJson(AsText(data, size), error)) {
        FUZZ_REQUIRE(!error.empty());
        return 0;
    }
    const std::string text = map.ToJson();
    BattleMapData again;
    FUZZ_REQUIRE(again.FromJson(text, error));
    FUZZ_REQUIRE(again.mapId == map.mapId && again.mode == map.mode && again.targetScore == map.targetScore &&
                 again.limitTime == map.limitTime);
    FUZZ_REQUIRE(again.ToJson() == text);
    return 0;
}
