// A recording as given to --replay. Whatever it holds, reading it either refuses it with a reason or gives
// frames in increasing order with events the input service accepts; what was read, written again by the
// recorder, reads back the same; and the engine plays it (headless, its first frames) without failing.
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/platform/Device.h"
#include "engine/platform/Engine.h"
#include "engine/platform/Replay.h"
#include "engine/prefs/PreferencesStore.h"
#include "tests/fuzz/FuzzSupport.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {
fs::path g_Dir;
constexpr long long kFramesPlayed = 300;

bool SameEvents(const std::vector<InputEvent>& a, const std::vector<InputEvent>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const InputEvent& x, const InputEvent& y) {
        return x.kind == y.kind && x.pointerId == y.pointerId && x.position.x == y.position.x &&
               x.position.y == y.position.y && x.key == y.key;
    });
}

// Writes `r` again through the recorder, as a run that saw the same frames would.
std::string Rewrite(const Replay& r) {
    PreferencesStore prefs; // memory only
    for (const auto& [k, v] : r.prefs) {
        if (const int32_t* n = std::get_if<int32_t>(&v))
            prefs.SetInt(k, *n);
        else
            prefs.SetString(k, std::get<std::string>(v));
    }
    const fs::path file = g_Dir / "again.replay";
    ReplayRecorder rec;
    std::string error;
    FUZZ_REQUIRE(rec.Open(file.string(), r.version, r.seed, r.width, r.height, r.game, prefs, error));
    const float fixed = 1.f / 60.f;
    int w = r.width, h = r.height;
    for (const ReplayFrame& f : r.frames) {
        for (const InputEvent& e : f.events)
            rec.Event(e);
        if (f.width > 0) {
            w = f.width;
            h = f.height;
        }
        rec.EndFrame(f.frame, f.micros >= 0 ? ReplayFrameSeconds(f.micros) : fixed, fixed, w, h,
                     f.pausedBefore);
    }
    if (r.endFrame >= 0)
        FUZZ_REQUIRE(rec.Close(r.endFrame));
    else
        FUZZ_REQUIRE(rec.Close(r.frames.empty() ? 0 : r.frames.back().frame));
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    SilenceLog();
    const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    g_Dir = base / ("hopping-fuzz-replay-" + std::to_string(::getpid()));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input = AsText(data, size);
    Replay r;
    std::string error;
    if (!ParseReplay(input, r, error)) {
        FUZZ_REQUIRE(!error.empty());
        return 0;
    }
    FUZZ_REQUIRE(!r.version.empty());
    int last = 0;
    for (const ReplayFrame& f : r.frames) {
        FUZZ_REQUIRE(f.frame > last);
        last = f.frame;
        for (const InputEvent& e : f.events)
            FUZZ_REQUIRE(e.key != Key::Count && e.pointerId >= kMousePointerId);
    }
    FUZZ_REQUIRE(r.FramesToRun() >= last);

    fs::remove_all(g_Dir);
    fs::create_directories(g_Dir);
    Replay again;
    FUZZ_REQUIRE(ParseReplay(Rewrite(r), again, error));
    FUZZ_REQUIRE(again.version == r.version && again.seed == r.seed && again.width == r.width &&
                 again.height == r.height && again.game == r.game && again.prefs == r.prefs);
    FUZZ_REQUIRE(again.FramesToRun() == r.FramesToRun());
    // Frames that hold nothing but a fixed length are not written again; every other one is, the same.
    std::vector<const ReplayFrame*> kept;
    for (const ReplayFrame& f : r.frames)
        if (!f.events.empty() || f.micros >= 0 || f.width > 0 || f.pausedBefore)
            kept.push_back(&f);
    FUZZ_REQUIRE(again.frames.size() <= kept.size());
    for (size_t i = 0, j = 0; i < kept.size(); ++i) {
        const ReplayFrame& f = *kept[i];
        // A size equal to the one in force is no change, and a length of exactly the fixed one is no length.
        if (j < again.frames.size() && again.frames[j].frame == f.frame) {
            FUZZ_REQUIRE(SameEvents(again.frames[j].events, f.events));
            FUZZ_REQUIRE(again.frames[j].pausedBefore == f.pausedBefore);
            ++j;
        } else {
            FUZZ_REQUIRE(f.events.empty() && !f.pausedBefore);
        }
    }

    // Played by the engine: its first frames, headless, in a data folder of its own.
    GameConfig config;
    const std::string version = r.version;
    config.version = [version] { return version; };
    AppOptions o;
    o.headless = true;
    o.frames = std::min(r.FramesToRun(), kFramesPlayed);
    o.dataDir = (g_Dir / "data").string();
    o.replay = "fuzz";
    {
        Engine engine(o, config);
        engine.Start();
        FUZZ_REQUIRE(engine.StartReplay(r, error));
        while (engine.RunFrame()) {
        }
        FUZZ_REQUIRE(engine.Finish() == 0);
        FUZZ_REQUIRE(engine.FramesRun() == o.frames);
        for (const auto& [k, v] : r.prefs)
            FUZZ_REQUIRE(engine.Preferences().HasKey(k));
    }
    Device::SetDataFolder("");
    return 0;
}
