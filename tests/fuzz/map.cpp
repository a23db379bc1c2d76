// Map files: a map that reads is written back in a form that reads to the same map.
// Map descriptions (the level builder's input): a description is refused with one "file:line: message", or
// builds level templates that read back with every number kept (one that is not finite is written as null,
// and templates hold null only as an empty reference, never inside a vector).
#include "GameCommon/SceneCommon/Battle/BattleCore/BattleMapData.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tools/LevelBuilder/LevelBuilder.h"
#include "tools/LevelBuilder/MapDescription.h"

namespace {

bool NoNullInArrays(const levelbuilder::Json& j) {
    if (j.is_array())
        for (const auto& e : j)
            if (e.is_null())
                return false;
    if (j.is_structured())
        for (const auto& e : j)
            if (!NoNullInArrays(e))
                return false;
    return true;
}

void CheckDescription(const std::string& text) {
    std::string error;
    const auto desc = levelbuilder::ParseMap(text, "fuzz.txt", error);
    if (!desc) {
        FUZZ_REQUIRE(error.starts_with("fuzz.txt:") && error.find('\n') == std::string::npos);
        return;
    }
    const levelbuilder::BuildResult built = levelbuilder::BuildMapFiles(*desc);
    if (!built.error.empty())
        return;
    FUZZ_REQUIRE(!built.files.empty());
    for (const auto& f : built.files) {
        if (!f.path.ends_with(".prefab"))
            continue;
        const auto j = levelbuilder::Json::parse(f.text, nullptr, false);
        FUZZ_REQUIRE(!j.is_discarded());
        FUZZ_REQUIRE(NoNullInArrays(j));
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    SilenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input = AsText(data, size);
    CheckDescription(input);
    BattleMapData map;
    std::string error;
    if (!map.FromJson(input, error)) {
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
