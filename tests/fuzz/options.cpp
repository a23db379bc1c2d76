// Command lines: the arguments are the input split at NUL bytes. Parsing either refuses with a message or
// gives options within their documented ranges.
#include "GameScene/Game/GameOptions.h"
#include "engine/platform/AppOptions.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> args;
    std::string current;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            args.push_back(current);
            current.clear();
        } else {
            current += static_cast<char>(data[i]);
        }
    }
    if (!current.empty())
        args.push_back(current);
    GameOptions game;
    const engine::OptionTable table = game.Table();
    std::string error;
    auto options = engine::ParseAppOptions(args, table, error);
    if (!options) {
        FUZZ_REQUIRE(!error.empty());
        return 0;
    }
    FUZZ_REQUIRE(options->width > 0 && options->height > 0);
    FUZZ_REQUIRE(options->frames >= -1);
    FUZZ_REQUIRE(game.botHold == -1 || (game.botHold >= 0 && game.botHold <= 60));
    FUZZ_REQUIRE(game.botWait >= 0 && game.botWait <= 60);
    return 0;
}
