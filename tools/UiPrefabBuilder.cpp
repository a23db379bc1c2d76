// Writes the battle screens' panel templates under the resource folder, or with --check lists the ones that
// differ from what would be written and exits with status 1.
#include <cstdio>
#include <fstream>
#include <sstream>

#include "tools/UiPrefabs.h"

namespace {
bool ReadAll(const std::filesystem::path& p, std::string& out) {
    std::ifstream in(p, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream s;
    s << in.rdbuf();
    out = s.str();
    return true;
}
} // namespace

int main(int argc, char** argv) {
    std::filesystem::path root = "assets/Resources";
    bool check = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--root" && i + 1 < argc)
            root = argv[++i];
        else if (a == "--check")
            check = true;
        else {
            std::fprintf(stderr, "usage: UiPrefabBuilder [--root DIR] [--check]\n");
            return 2;
        }
    }
    int stale = 0;
    for (const auto& f : uiprefabs::BuildUiPrefabs(root)) {
        std::filesystem::path p = root / std::filesystem::u8path(f.path);
        std::string old;
        if (ReadAll(p, old) && old == f.text)
            continue;
        if (check) {
            std::fprintf(stderr, "stale: %s\n", p.string().c_str());
            ++stale;
            continue;
        }
        std::filesystem::create_directories(p.parent_path());
        std::ofstream out(p, std::ios::binary);
        out << f.text;
        std::printf("wrote %s\n", p.string().c_str());
    }
    return stale ? 1 : 0;
}
