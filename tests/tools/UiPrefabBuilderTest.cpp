// The committed panel templates of the battle screens are what UiPrefabBuilder makes from the UI theme and
// the sprites present, and each one loads into the components its screen looks for.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>

#include "GameCommon/Common/View/UI/Words.h"
#include "GameCommon/SceneCommon/Battle/BattleCore/BattleController.h"
#include "GameCommon/SceneCommon/Battle/BattleSceneUI/SettingUI.h"
#include "GameCommon/SceneCommon/Battle/MapList/MapListItem.h"
#include "GameCommon/SceneCommon/Battle/MapList/MapListPanel.h"
#include "GameCommon/SceneCommon/Result/ResultSceneUI.h"
#include "GameCommon/SceneCommon/Result/Star.h"
#include "GameScene/Battle/UI/BattleJoinPad.h"
#include "GameScene/Battle/UI/HoppingBattleMainUI.h"
#include "engine/assets/ResourceStore.h"
#include "engine/assets/Template.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "tools/UiPrefabs.h"

// Compares the committed panel templates with freshly built ones and checks that they can be used
// by the screens. The first test builds each template in memory, compares it byte for byte with
// its file and parses it. The second loads four screens through the resource store and looks at
// the fields of their root components. The third walks the JSON of every prefab under the resource
// root and looks up the word keys it names. All three work on the resource folder of the source
// tree and write nothing to it.
TEST(UiPrefabBuilderTest, CommittedTemplatesAreCurrentAndLoad) {
    const std::filesystem::path root = std::filesystem::path(HOPPING_SOURCE_DIR) / "assets/Resources";
    engine::ResourceStore store(root);
    for (const auto& f : uiprefabs::BuildUiPrefabs(root)) {
        SCOPED_TRACE(f.path);
        // Binary mode keeps line endings as they are, which the exact comparison needs. A missing
        // file reads as empty text and so is reported as stale.
        std::ifstream in(root / std::filesystem::u8path(f.path), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        EXPECT_EQ(s.str(), f.text) << "stale: run UiPrefabBuilder";
        // A new capture for each file, made before the parse, keeps errors of one template from
        // being counted against another.
        engine::LogCapture log;
        // Parses the built text rather than the committed one, so a stale file does not hide a
        // template that fails to load.
        auto t = engine::Template::Parse(f.text, f.path, &store);
        ASSERT_NE(t, nullptr) << (log.lines.empty() ? std::string() : log.lines.front().text);
        // Checked apart from the null test, so that a template which parses but logs an error
        // still fails.
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    }
}

TEST(UiPrefabBuilderTest, EveryFieldTheScreensUseIsSet) {
    const std::filesystem::path root = std::filesystem::path(HOPPING_SOURCE_DIR) / "assets/Resources";
    engine::ResourceStore store(root);
    // These paths carry no .prefab extension, unlike the file paths in the contrast test.
    auto load = [&](const char* path) { return store.LoadTemplate(path); };
    auto hudT = load("B_UI/Prefabs/Battle/BattleMainUI");
    ASSERT_NE(hudT, nullptr);
    auto* hud = hudT->Root()->Get<HoppingBattleMainUI>();
    ASSERT_NE(hud, nullptr);
    EXPECT_TRUE(hud->touchPad && hud->levelText && hud->circle && hud->program_Slider && hud->cointext &&
                hud->TouchStart && hud->anzhutishi && hud->_image && hud->_headobj && hud->debugObj);
    // The same four children that the contrast test reads by index: one look for a segment not
    // reached and three for a reached one.
    for (auto* tu : {&hud->tu1, &hud->tu2, &hud->tu3, &hud->tu4})
        EXPECT_EQ((*tu)->GetTransform().ChildCount(), 4);
    EXPECT_GE(hud->Introid1->GetTransform().ChildCount(), 3);
    EXPECT_GE(hud->Introid3->GetTransform().ChildCount(), 2);
    EXPECT_EQ(hud->battleObjs.size(), 1u);
    EXPECT_EQ(hud->homeObjs.size(), 1u);

    auto resultT = load("B_UI/Prefabs/Result/ResultSceneUI");
    ASSERT_NE(resultT, nullptr);
    auto* result = resultT->Root()->Get<ResultSceneUI>();
    ASSERT_NE(result, nullptr);
    EXPECT_TRUE(result->winGo && result->loseGo && result->nextBtn && result->starPref &&
                result->starParent && result->addScoreText && result->levelText && result->winFX);

    auto listT = load("B_UI/Prefabs/Battle/MapListPanel");
    ASSERT_NE(listT, nullptr);
    auto* list = listT->Root()->Get<MapListPanel>();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->itemParent && list->MapListItemPref);
    // Reached through the panel's own reference, so this also shows that the reference leads to a
    // list item with its three stars filled in.
    EXPECT_EQ(list->MapListItemPref->stars.size(), 3u);

    auto settingsT = load("B_UI/Prefabs/Common/SettingUI");
    ASSERT_NE(settingsT, nullptr);
    auto* settings = settingsT->Root()->Get<SettingUI>();
    ASSERT_NE(settings, nullptr);
    EXPECT_TRUE(settings->musicToggle && settings->soundToggle && settings->vibrationToggle);
}

// Every word a screen template names is in the table, so no screen shows a bare key in either language.
TEST(UiPrefabBuilderTest, EveryWordTheTemplatesNameIsInTheTable) {
    const std::filesystem::path root = std::filesystem::path(HOPPING_SOURCE_DIR) / "assets/Resources";
    int named = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (entry.path().extension() != ".prefab")
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        // With exceptions off, a file that does not parse gives a value that is not an object; the
        // walk returns at once and adds nothing to the count.
        const auto doc = nlohmann::json::parse(s.str(), nullptr, false);
        // Held in a std::function captured by reference so that the lambda can call itself for the
        // children.
        std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& o) {
            if (!o.is_object())
                return;
            for (const auto& c : o.value("components", nlohmann::json::array()))
                if (c.value("type", "") == "LocalText") {
                    ++named;
                    // An EXPECT, so one run lists every missing word with its file.
                    EXPECT_TRUE(Words::Has(c.value("key", ""))) << entry.path() << ": " << c.value("key", "");
                }
            for (const auto& child : o.value("children", nlohmann::json::array()))
                walk(child);
        };
        walk(doc);
    }
    // Guards against an empty pass: if no LocalText were found, for example after the component
    // was renamed, none of the checks above would run. It counts uses, not distinct words.
    EXPECT_GT(named, 10);
}
