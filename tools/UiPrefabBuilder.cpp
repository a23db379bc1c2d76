// Writes the battle screens' panel templates under the resource folder, or with --check lists the ones that
// differ from what would be written and exits with status 1.
#include <cstdio>

#include "tools/GeneratedFiles.h"
#include "tools/UiPrefabs.h"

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
    const int stale = toolfiles::WriteOrCheck(root, uiprefabs::BuildUiPrefabs(root), check, true);
    return stale ? 1 : 0;
}
