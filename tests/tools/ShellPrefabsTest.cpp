#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/assets/ResourceStore.h"
#include "engine/assets/Template.h"
#include "engine/core/Log.h"
#include "tools/ShellPrefabs.h"

namespace {
std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}
} // namespace

TEST(ShellPrefabs, CommittedTemplatesMatchTheBuilderAndParse) {
    const std::filesystem::path root = std::filesystem::path(HOPPING_SOURCE_DIR) / "assets/Resources";
    engine::ResourceStore store(root);
    for (const auto& f : shellprefabs::Build()) {
        EXPECT_TRUE(ReadAll(root / f.path) == f.text)
            << f.path << " is stale; run build/default/ShellPrefabBuilder";
        engine::LogCapture log;
        EXPECT_TRUE(engine::Template::Parse(f.text, f.path, &store)) << f.path << "\n" << log.All();
        EXPECT_TRUE(log.lines.empty()) << log.All();
    }
}

TEST(ShellPrefabs, ColoursComeFromThePalette) {
    EXPECT_EQ(shellprefabs::Hex(UITheme::Leaf), "#3DD68C");
    EXPECT_EQ(shellprefabs::Hex(UITheme::Backdrop), "#0000008C");
    EXPECT_EQ(shellprefabs::Hex(UITheme::Paper, 0), "#FFFFFF00");
}
