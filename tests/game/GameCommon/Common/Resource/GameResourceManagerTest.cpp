/*
 * Checks how resource paths are cleaned up before a load and what gets logged when a load finds
 * nothing, using a small fixture folder as the resource root. The loaders are static and read the
 * current store, so the fixture sets its own store before a test and unsets it afterwards.
 */
#include <gtest/gtest.h>

#include "GameCommon/Common/Resource/GameResourceManager.h"
#include "engine/platform/HeadlessRunner.h"
#include "engine/ui/Sprite.h"

using engine::LogCapture;
using engine::LogLevel;

namespace {
struct GameResourceManagerTest : ::testing::Test {
    engine::AssembledScene scene;
    engine::ResourceStore store{std::string(HOPPING_SOURCE_DIR) + "/tests/fixtures/Resources"};
    void SetUp() override { engine::ResourceStore::SetCurrent(&store); }
    // The store is a member and goes away with the fixture, so it must not stay current.
    void TearDown() override { engine::ResourceStore::SetCurrent(nullptr); }
};
} // namespace

TEST_F(GameResourceManagerTest, PathRules) {
    // A null expected path means that the input is refused. "ok/path" is refused purely because
    // the pool flag is set.
    struct Case {
        const char* in;
        bool usePool;
        const char* out;
    };
    const Case cases[] = {
        {"UI/Prefabs/Common/BlackSceneLoadingAnimPath.prefab", false,
         "UI/Prefabs/Common/BlackSceneLoadingAnimPath"},
        {"B_Battle/Battle/Maps/场景3.prefab", false, "B_Battle/Battle/Maps/场景3"},
        {"Shared/UI/Sound/click", false, "Shared/UI/Sound/click"},
        {"a.b/c.b", false, "a/c"}, // every occurrence of the last element's extension goes
        {"a.x/c", false, "a.x/c"},
        {"Assets/Resources/x.prefab", false, nullptr},
        {"ok/path", true, nullptr},
    };
    for (const Case& c : cases) {
        std::string out;
        bool ok = GameResourceManager::NormalisePath(c.in, c.usePool, out);
        EXPECT_EQ(ok, c.out != nullptr) << c.in;
        if (c.out) {
            EXPECT_EQ(out, c.out) << c.in;
        }
    }
}

// A path gives the same template with or without its extension. A refused path and a missing file
// both give null, but just the missing file is logged.
TEST_F(GameResourceManagerTest, LoadsWithOrWithoutExtensionAndLogsMisses) {
    {
        LogCapture cap;
        auto a = GameResourceManager::LoadTemplate("T/Part");
        auto b = GameResourceManager::LoadTemplate("T/Part.prefab");
        ASSERT_TRUE(a);
        EXPECT_EQ(a, b);
        EXPECT_EQ(cap.lines.size(), 0u);
    }
    {
        LogCapture cap;
        EXPECT_FALSE(GameResourceManager::Load<engine::Template>("Assets/T/Part"));
        EXPECT_FALSE(GameResourceManager::Load<engine::Template>("T/Part", true));
        EXPECT_TRUE(cap.lines.empty());
    }
    {
        LogCapture cap;
        EXPECT_FALSE(GameResourceManager::Load<engine::TextAsset>("T/Missing.bytes"));
        ASSERT_EQ(cap.lines.size(), 1u);
        // The message shows the path after clean-up, so ".bytes" is gone.
        EXPECT_EQ(cap.lines[0].text, "Load failed  filePath: T/Missing");
        EXPECT_EQ(cap.lines[0].level, LogLevel::Error);
    }
}

// Role numbers are padded to at least two digits: 7 becomes "07", while 123 stays as it is.
// Joining with an absolute second part drops the first, and dropping the last extension leaves the
// dot in the folder "a.b" alone.
TEST_F(GameResourceManagerTest, RoleTemplatePathsAndJoin) {
    EXPECT_EQ(GameResourceManager::GetRoleTemplatePath(7), "Roles/07/07");
    EXPECT_EQ(GameResourceManager::GetRoleTemplatePath(123), "Roles/123/123");
    EXPECT_EQ(GameResourceManager::Join("a/b", "c"), "a/b/c");
    EXPECT_EQ(GameResourceManager::Join("a/b", "/abs/c"), "/abs/c");
    EXPECT_EQ(GameResourceManager::DropLastExtension("a.b/c.mp3"), "a.b/c");
}

TEST_F(GameResourceManagerTest, SpriteLoadersUseTheirFoldersAndReportMisses) {
    {
        LogCapture cap;
        auto icon = GameResourceManager::LoadRoleIcon(7);
        ASSERT_TRUE(icon);
        EXPECT_EQ(icon->width, 2.f);
        EXPECT_TRUE(GameResourceManager::LoadRankIcon(2));
        EXPECT_TRUE(cap.lines.empty());
    }
    LogCapture cap;
    EXPECT_FALSE(GameResourceManager::LoadRoleIcon(8));
    // A missing role icon logs twice: first the general loader with the cleaned path, then the
    // sprite loader with the ".png" it asked for.
    ASSERT_EQ(cap.lines.size(), 2u);
    EXPECT_EQ(cap.lines[0].text, "Load failed  filePath: Icons/PetIcons/08");
    EXPECT_EQ(cap.lines[1].text, "LoadSprite failed! path:Icons/PetIcons/08.png");
    EXPECT_FALSE(GameResourceManager::LoadOtherIcon("none"));
    // The general loader's line comes last here, so this loader adds no message of its own after
    // it.
    EXPECT_EQ(cap.lines.back().text, "Load failed  filePath: Shared/UI/Sprites/OtherIcon/none");
}
