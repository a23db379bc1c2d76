// The preferences file as found on disk. Whatever it holds, the store loads it (dropping mistyped keys after
// keeping a copy of the file) or moves it aside and starts empty; what it loaded survives a save and a
// fresh read unchanged, and the kept copy is the file byte for byte.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <variant>

#include "engine/prefs/PreferencesStore.h"
#include "tests/fuzz/FuzzSupport.h"

namespace fs = std::filesystem;
using engine::PreferencesStore;

namespace {
fs::path g_Dir;

std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

using Values = std::map<std::string, std::variant<int32_t, std::string>>;
Values Snapshot(const PreferencesStore& store) {
    Values v;
    for (const std::string& k : store.Keys()) {
        if (store.IsString(k))
            v[k] = store.GetString(k);
        else
            v[k] = store.GetInt(k);
    }
    return v;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    SilenceLog();
    const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    g_Dir = base / ("hopping-fuzz-prefs-" + std::to_string(::getpid()));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input = AsText(data, size);
    fs::remove_all(g_Dir);
    fs::create_directories(g_Dir);
    const fs::path file = g_Dir / PreferencesStore::kFileName, copy = g_Dir / "prefs.json.corrupt";
    std::ofstream(file, std::ios::binary).write(input.data(), static_cast<std::streamsize>(input.size()));

    Values loaded;
    bool damaged = false;
    {
        PreferencesStore store(g_Dir);
        FUZZ_REQUIRE(store.CanPersist());
        damaged = fs::exists(copy);
        if (!fs::exists(file)) {
            // Moved aside whole: the store is empty and the copy is the file as it was.
            FUZZ_REQUIRE(damaged);
            FUZZ_REQUIRE(store.Keys().empty());
        } else if (!damaged) {
            FUZZ_REQUIRE(!store.HasPendingChanges()); // a clean file is read, never rewritten
        }
        if (damaged)
            FUZZ_REQUIRE(Read(copy) == input);
        loaded = Snapshot(store);
        // Make the store write everything it holds.
        if (loaded.empty()) {
            store.SetInt("probe", 1);
            store.DeleteKey("probe");
        } else {
            const std::string& k = loaded.begin()->first;
            if (store.IsString(k)) {
                const std::string v = store.GetString(k);
                store.SetString(k, v + "x");
                store.SetString(k, v);
            } else {
                const int32_t v = store.GetInt(k);
                store.SetInt(k, v == 0 ? 1 : 0);
                store.SetInt(k, v);
            }
        }
        FUZZ_REQUIRE(store.Flush());
    }
    PreferencesStore again(g_Dir);
    FUZZ_REQUIRE(Snapshot(again) == loaded);
    FUZZ_REQUIRE(fs::exists(copy) == damaged);
    FUZZ_REQUIRE(!fs::exists(g_Dir / "prefs.json.corrupt.2"));
    FUZZ_REQUIRE(!again.HasPendingChanges());
    return 0;
}
