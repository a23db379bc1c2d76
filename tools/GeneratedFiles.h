#pragma once
// What every content builder does with its output: write the files that differ from what is committed, or,
// with --check, name them as stale and write nothing.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace toolfiles {

inline bool ReadAll(const std::filesystem::path& p, std::string& out) {
    std::ifstream in(p, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream s;
    s << in.rdbuf();
    out = s.str();
    return true;
}

// Files: a range of items with `path` (UTF-8, under root) and `text`. Returns the number of stale files
// (check) or of files that could not be written; `announce` prints a line for each file written.
template <class Files>
int WriteOrCheck(const std::filesystem::path& root, const Files& files, bool check, bool announce) {
    int bad = 0;
    for (const auto& f : files) {
        const std::filesystem::path p = root / std::filesystem::u8path(f.path);
        std::string old;
        if (ReadAll(p, old) && old == f.text)
            continue;
        if (check) {
            std::fprintf(stderr, "stale: %s\n", p.string().c_str());
            ++bad;
            continue;
        }
        std::filesystem::create_directories(p.parent_path());
        std::ofstream out(p, std::ios::binary);
        out << f.text;
        if (!out) {
            std::fprintf(stderr, "cannot write %s\n", p.string().c_str());
            ++bad;
        } else if (announce) {
            std::printf("wrote %s\n", p.string().c_str());
        }
    }
    return bad;
}

// The whole of a builder that takes only `--root DIR` and `--check`: `build(root)` gives its files. Exits 2
// on an unknown argument, 1 when a file is stale (check) or cannot be written.
template <class Build> int RunBuilder(int argc, char** argv, const char* name, Build build) {
    std::filesystem::path root = "assets/Resources";
    bool check = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--root" && i + 1 < argc)
            root = argv[++i];
        else if (a == "--check")
            check = true;
        else {
            std::fprintf(stderr, "usage: %s [--root DIR] [--check]\n", name);
            return 2;
        }
    }
    return WriteOrCheck(root, build(root), check, true) ? 1 : 0;
}

} // namespace toolfiles
