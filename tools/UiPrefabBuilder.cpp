// Writes the battle screens' panel templates under the resource folder, or with --check lists the ones that
// differ from what would be written and exits with status 1.

#include "tools/GeneratedFiles.h"
#include "tools/UiPrefabs.h"

int main(int argc, char** argv) {
    return toolfiles::RunBuilder(argc, argv, "UiPrefabBuilder", [](const std::filesystem::path& root) {
        return uiprefabs::BuildUiPrefabs(root);
    });
}
