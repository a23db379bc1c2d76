/*
 * Rebuilds the shell's prefab texts in memory and checks them against the files under
 * assets/Resources, through the engine's template parser, and by walking their JSON for label
 * fonts and contrast. Apart from the colour test, each test starts from shellprefabs::Build(),
 * whose entries pair a path below the resource root with the full text. Nothing is written to
 * disk.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "engine/assets/ResourceStore.h"
#include "engine/assets/Template.h"
#include "engine/core/Log.h"
#include "tools/ShellPrefabs.h"

namespace {
// Binary mode keeps line endings as they are on disk. A file that can't be opened reads as an
// empty string, so a missing prefab is reported as stale.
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
    // The second argument replaces the alpha, here giving the final 00. Leaf above comes out with
    // six digits, Backdrop with eight.
    EXPECT_EQ(shellprefabs::Hex(UITheme::Paper, 0), "#FFFFFF00");
}

// Every label of the shell names one of the theme's fonts: bold from button size up (numbers, titles,
// button labels), the body face for body text; white labels carry the ink outline or the soft shadow.
TEST(ShellPrefabs, LabelsUseTheThemesFontsAndWhiteTextIsOutlinedOrShadowed) {
    int labels = 0;
    // A std::function, because the lambda calls itself by name for the children.
    std::function<void(const engine::Json&, const std::string&)> walk = [&](const engine::Json& o,
                                                                            const std::string& file) {
        for (const auto& c : o.value("components", engine::Json::array())) {
            if (c.value("type", "") != "Text")
                continue;
            ++labels;
            const std::string where = file + " " + o.value("name", "");
            const std::string font = c.value("font", "");
            const int size = c.value("fontSize", 0);
            EXPECT_EQ(font, size >= UITheme::ButtonSize ? UITheme::FontBold : UITheme::FontBody) << where;
            // A match on the start of the string, so white followed by alpha digits counts as
            // white too.
            if (c.value("color", "").rfind(shellprefabs::Hex(UITheme::Paper), 0) == 0) {
                const bool outlined = c.value("outlineWidth", 0.0) > 0 && c.contains("outlineColor");
                const bool shadowed = c.contains("shadowColor") && c.contains("shadowOffset");
                EXPECT_TRUE(outlined || shadowed) << where;
            }
        }
        for (const auto& ch : o.value("children", engine::Json::array()))
            walk(ch, file);
    };
    for (const auto& f : shellprefabs::Build())
        walk(engine::Json::parse(f.text), f.path);
    // Without a minimum, a walk that found no labels would pass having checked nothing.
    EXPECT_GE(labels, 8);
}
