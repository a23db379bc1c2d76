// Checks a data folder after the game was killed: prefs.json is absent or a whole preferences file, no
// damaged copy was ever set aside, and the profile record under "LocalUserData" reads. Prints "absent" or
// "ok LOGIN_DAYS COIN LEVEL STARS" (STARS: the sum of the best stars) and exits 0; prints the fault and exits
// 1 otherwise. scripts/killtest compares the figures of successive launches.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>

namespace fs = std::filesystem;

int Fault(const std::string& what) {
    std::printf("corrupt %s\n", what.c_str());
    return 1;
}

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: hopping-kill-check DATA_DIR\n");
        return 2;
    }
    const fs::path dir = argv[1];
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().rfind("prefs.json.corrupt", 0) == 0)
            return Fault("a damaged preferences file was set aside: " + e.path().filename().string());
    const fs::path file = dir / "prefs.json";
    if (!fs::exists(file)) {
        std::printf("absent\n");
        return 0;
    }
    std::ifstream in(file, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object())
        return Fault("prefs.json is not a whole JSON object (" + std::to_string(text.size()) + " bytes)");
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (!it->is_number_integer() && !it->is_string())
            return Fault("prefs.json holds a value of another kind under \"" + it.key() + "\"");
    if (!doc.contains("LocalUserData")) {
        std::printf("ok 0 0 0 0\n");
        return 0;
    }
    if (!doc["LocalUserData"].is_string())
        return Fault("LocalUserData is not a string");
    const nlohmann::json record =
        nlohmann::json::parse(doc["LocalUserData"].get<std::string>(), nullptr, false);
    if (record.is_discarded() || !record.is_object())
        return Fault("LocalUserData is not a whole record");
    auto number = [&](const char* key) -> long long {
        return record.contains(key) && record[key].is_number_integer() ? record[key].get<long long>() : 0;
    };
    long long stars = 0;
    if (record.contains("levelStars") && record["levelStars"].is_array())
        for (const auto& s : record["levelStars"])
            stars += s.is_number_integer() ? s.get<long long>() : 0;
    std::printf("ok %lld %lld %lld %lld\n", number("loginDays"), number("coin"), number("level"), stars);
    return 0;
}
