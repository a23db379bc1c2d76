// What the screens say and offer: one language on every screen (the player's), the current level marked in
// the level list, and advert buttons only where an advert can be shown.
#include "GameCommon/Common/View/UI/AdvertButton.h"
#include "GameCommon/Common/View/UI/NoticePanel.h"
#include "GameCommon/Common/View/UI/Words.h"
#include "GameCommon/SceneCommon/Battle/BattleSceneUI/SettingUI.h"
#include "GameCommon/SceneCommon/Battle/MapList/MapListItem.h"
#include "GameCommon/SceneCommon/Battle/MapList/MapListPanel.h"
#include "GameCommon/SceneCommon/Result/ResultSceneUI.h"
#include "engine/ui/Text.h"
#include "tests/game/GameScene/Screens/BattleScreensFixture.h"

namespace screens_test {

namespace {
// A null object counts as not shown, so a lookup that found nothing can be passed straight in and
// no caller needs its own null check.
bool Shown(engine::SceneObject* o) {
    return o && o->ActiveInHierarchy();
}
// Only the ASCII letters A-Z and a-z count. Digits and punctuation do not, so "第1关" passes as
// Chinese text, while "第1关 OK" would not.
bool HasLatinLetter(const std::string& s) {
    for (char c : s)
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))
            return true;
    return false;
}
// The text is decoded to code points first, because a single UTF-8 byte cannot be compared with
// the 0x2E80 limit. For example 关 is U+5173 and counts, while accented Latin letters lie far below
// the limit and do not.
bool HasCjk(const std::string& s) {
    for (uint32_t c : engine::Text::DecodeUtf8(s))
        if (c >= 0x2E80)
            return true;
    return false;
}
// The current language is static state that outlives a test. Resetting it in a destructor also
// covers the early return of a failed ASSERT.
struct LanguageRestore {
    ~LanguageRestore() { Words::SetCurrent(Language::English); }
};
} // namespace

class ScreenWordsTest : public BattleScreensTest {
  protected:
    // Every label on screen (under an active object, with text) is in `language` only; returns how many
    // labels were read.
    int ExpectOneLanguage(Language language, const char* screen) {
        SCOPED_TRACE(screen);
        int read = 0;
        for (engine::SceneObject* root : Scene().Roots())
            root->ForEachInTree([&](engine::SceneObject& o) {
                // This return leaves the callback for one object only; the walk over the tree goes
                // on.
                if (!o.ActiveInHierarchy())
                    return;
                engine::Text* t = o.Get<engine::Text>();
                if (!t || t->text.empty())
                    return;
                // Counted before the check, so the result is the number of labels examined, not
                // the number that passed.
                ++read;
                if (language == Language::Chinese)
                    EXPECT_FALSE(HasLatinLetter(t->text)) << o.Name() << ": " << t->text;
                else
                    EXPECT_FALSE(HasCjk(t->text)) << o.Name() << ": " << t->text;
            });
        return read;
    }
    // The first object named `name` under `root`, shown or hidden.
    static engine::SceneObject* AnyNamed(engine::SceneObject* root, const std::string& name) {
        engine::SceneObject* found = nullptr;
        // The callback cannot stop the walk, so the test on `found` is what keeps the first match
        // from being overwritten by later ones.
        root->ForEachInTree([&](engine::SceneObject& o) {
            if (!found && o.Name() == name)
                found = &o;
        });
        return found;
    }
    // Gives null both when the object is missing and when it has no Text, so callers assert on the
    // result before they read `text`.
    engine::Text* LabelOf(engine::SceneObject* root, const std::string& name) {
        engine::SceneObject* o = Named(root, name);
        return o ? o->Get<engine::Text>() : nullptr;
    }
};

TEST_F(ScreenWordsTest, EveryScreenSpeaksThePlayersLanguageOnly) {
    LanguageRestore restore;
    const struct {
        Language language;
        const char* level;     // the HUD's level label
        const char* hold;      // its start hint
        const char* listTitle; // the level list's title
        const char* music;     // the settings' first row
        const char* loseLevel; // the result's level line after a loss
        const char* noticeCancel;
    } cases[] = {{Language::English, "Level1", "Hold To Start", "Levels", "Music", "level1", "Cancel"},
                 {Language::Chinese, "第1关", "按住开始", "关卡", "音乐", "第1关", "取消"}};
    bool first = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(Words::Code(c.language));
        Words::SetCurrent(c.language);
        // The first pass plays in the game the fixture already set up. The second switches
        // language in mid-test and so needs a new start.
        if (!first)
            Relaunch();
        first = false;
        Launch(1);
        EXPECT_EQ(Hud()->levelText->GetText(), c.level);
        EXPECT_EQ(Hud()->TouchStart->GetText(), c.hold);
        // At least three labels must have been read. Without a lower bound, a HUD with no visible
        // text would pass the language check.
        EXPECT_GT(ExpectOneLanguage(c.language, "HUD"), 2);

        Seconds(0.6);
        Tap(Named(Hud()->Owner(), "LevelListBtn"));
        // Fatal on purpose: the panel found here is dereferenced below.
        ASSERT_TRUE(PlayUntil([&] { return Scene().Find<MapListPanel>() != nullptr; }, 1));
        Seconds(0.5);
        MapListPanel* list = Scene().Find<MapListPanel>();
        ASSERT_NE(LabelOf(list->Owner(), "Title"), nullptr);
        EXPECT_EQ(LabelOf(list->Owner(), "Title")->text, c.listTitle);
        ExpectOneLanguage(c.language, "level list");
        Tap(Named(list->Owner(), "BackBtn"));
        Seconds(1);

        Tap(Named(Hud()->Owner(), "SettingBtn"));
        ASSERT_TRUE(PlayUntil([&] { return Scene().Find<SettingUI>() != nullptr; }, 1));
        Seconds(0.5);
        SettingUI* settings = Scene().Find<SettingUI>();
        engine::SceneObject* musicRow = Named(settings->Owner(), "MusicRow");
        ASSERT_NE(LabelOf(musicRow, "Label"), nullptr);
        EXPECT_EQ(LabelOf(musicRow, "Label")->text, c.music);
        ExpectOneLanguage(c.language, "settings");
        Tap(Named(settings->Owner(), "CloseBtn"));
        Seconds(1);

        // The third value picks the outcome: true here for the win, false further down for the
        // loss. The first is the level, which the loss line shows as "level1" or "第1关".
        Display()->GotoResultScene(BattleResult{1, 20, true, 2});
        ASSERT_TRUE(PlayUntil([&] { return Scene().Find<ResultSceneUI>() != nullptr; }, 1));
        Seconds(0.5);
        ExpectOneLanguage(c.language, "result, win");
        Display()->GotoResultScene(BattleResult{1, 1, false, 0});
        Seconds(0.5);
        // A ResultSceneUI already existed from the win, so waiting for one to appear would prove
        // nothing. The lookup is made after the pause, and the check on `loseGo` shows that the
        // loss is what is on screen.
        ResultSceneUI* result = Scene().Find<ResultSceneUI>();
        ASSERT_TRUE(Shown(result->loseGo.Get()));
        EXPECT_EQ(result->levelText->GetText(), c.loseLevel);
        ExpectOneLanguage(c.language, "result, loss");

        // The inserted value is a digit, so it is neutral in both language checks.
        NoticePanel* notice = Game::Instance()->ShowNoticePanelWithTwoBtn(
            Words::Format("notice.unplayable", "6"), nullptr, nullptr);
        ASSERT_NE(notice, nullptr);
        Seconds(0.5);
        EXPECT_EQ(notice->btnLeftText->text, c.noticeCancel);
        ExpectOneLanguage(c.language, "notice");
    }
}

TEST_F(ScreenWordsTest, TheLevelListMarksTheCurrentLevelOnly) {
    // Two different levels show that the mark follows the level launched and is not fixed to one
    // entry.
    for (int level : {3, 1}) {
        SCOPED_TRACE(level);
        Relaunch();
        Launch(level);
        Seconds(0.6);
        Tap(Named(Hud()->Owner(), "LevelListBtn"));
        ASSERT_TRUE(PlayUntil([&] { return Scene().Find<MapListPanel>() != nullptr; }, 1));
        Seconds(0.5);
        MapListPanel* list = Scene().Find<MapListPanel>();
        // With an empty list the loop below would run no checks and the test would pass.
        ASSERT_FALSE(list->itemList().empty());
        for (auto& item : list->itemList()) {
            SCOPED_TRACE(item->level());
            // Shown() treats null as hidden, so without this check a missing mark would pass on
            // every entry that is not current.
            ASSERT_TRUE(item->currentGo) << "the entry template has the mark";
            // With level 3 launched, the entry for 3 must show its mark and the entries for 1 and
            // 2 must not.
            EXPECT_EQ(Shown(item->currentGo.Get()), item->level() == level);
        }
    }
}

TEST_F(ScreenWordsTest, AdvertButtonsShowOnlyWhenAnAdvertCanBeShown) {
    struct ServiceRestore {
        ~ServiceRestore() { AdvertButton::service() = nullptr; }
    } restore;
    // No service with ready set to true is left out, since `ready` is only read when a service is
    // installed.
    const struct {
        bool service;
        bool ready;
        bool shown;
    } cases[] = {{false, false, false}, {true, false, false}, {true, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.service) + std::to_string(c.ready));
        // Cleared on each pass so that no case inherits the service of the one before, and set
        // before the relaunch so that it is in place when the result screen opens.
        AdvertButton::service() = nullptr;
        if (c.service)
            AdvertButton::service() = [ready = c.ready] { return ready; };
        Relaunch();
        Launch(1);
        Display()->GotoResultScene(BattleResult{1, 1, false, 0});
        ASSERT_TRUE(PlayUntil([&] { return Scene().Find<ResultSceneUI>() != nullptr; }, 1));
        Seconds(0.5);
        ResultSceneUI* result = Scene().Find<ResultSceneUI>();
        // The button is expected to be hidden in two of the three cases, so the search must
        // include inactive objects. That keeps "hidden" apart from "not there at all".
        engine::SceneObject* skip = AnyNamed(result->Owner(), "SkipBtn");
        ASSERT_NE(skip, nullptr);
        EXPECT_EQ(Shown(skip), c.shown);
        EXPECT_TRUE(Shown(Named(result->Owner(), "RetryBtn"))) << "the loss keeps its retry";
    }
}

} // namespace screens_test
