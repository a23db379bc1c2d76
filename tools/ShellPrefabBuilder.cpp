// Writes the app shell's screen templates under the resource folder, or with --check lists the ones that
// differ from what would be written and exits with status 1.

#include "tools/GeneratedFiles.h"
#include "tools/ShellPrefabs.h"

int main(int argc, char** argv) {
    return toolfiles::RunBuilder(argc, argv, "ShellPrefabBuilder",
                                 [](const std::filesystem::path&) { return shellprefabs::Build(); });
}
