// Writes the generated level content (see tools/LevelBuilder/LevelBuilder.h) under a resources root.
//   LevelBuilder [--root DIR] [--maps DIR] [--check]
// --maps names the folder of the map descriptions (default tools/LevelBuilder/maps); --check writes nothing
// and exits 1 when a file is missing or differs. A broken description exits 1 with one line naming it.
#include <cstdio>
#include <filesystem>
#include <string>

#include "tools/GeneratedFiles.h"
#include "tools/LevelBuilder/LevelBuilder.h"

int main(int argc, char** argv) {
    std::filesystem::path root = "assets/Resources";
    std::string maps = "tools/LevelBuilder/maps";
    bool check = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--root" && i + 1 < argc)
            root = argv[++i];
        else if (a == "--maps" && i + 1 < argc)
            maps = argv[++i];
        else if (a == "--check")
            check = true;
        else {
            std::fprintf(stderr, "usage: LevelBuilder [--root DIR] [--maps DIR] [--check]\n");
            return 2;
        }
    }
    const levelbuilder::BuildResult built = levelbuilder::BuildLevelFiles(maps);
    if (!built.error.empty()) {
        std::fprintf(stderr, "%s\n", built.error.c_str());
        return 1;
    }
    const auto& files = built.files;
    size_t bytes = 0;
    for (const auto& f : files)
        bytes += f.text.size();
    int stale = toolfiles::WriteOrCheck(root, files, check, false);
    if (stale && !check)
        return 1;
    // Files left in the generated folders from an earlier layout.
    for (const auto& folder : levelbuilder::GeneratedFolders()) {
        std::filesystem::path dir = root / std::filesystem::u8path(folder);
        std::error_code ec;
        if (!std::filesystem::is_directory(dir, ec))
            continue;
        for (const auto& e : std::filesystem::recursive_directory_iterator(dir)) {
            if (!e.is_regular_file())
                continue;
            auto u8 = std::filesystem::relative(e.path(), root).generic_u8string();
            std::string rel(u8.begin(), u8.end());
            bool known = false;
            for (const auto& f : files)
                known = known || f.path == rel;
            if (known)
                continue;
            if (check) {
                std::fprintf(stderr, "not generated: %s\n", e.path().string().c_str());
                ++stale;
            } else {
                std::filesystem::remove(e.path());
            }
        }
    }
    std::printf("%zu files, %zu bytes%s\n", files.size(), bytes,
                check ? (stale ? ", stale" : ", up to date") : "");
    return stale ? 1 : 0;
}
