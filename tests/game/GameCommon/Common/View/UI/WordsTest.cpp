// The table of words: which language a run speaks, and that every text exists in both languages and each
// reads in its own script only.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "GameCommon/Common/View/UI/Words.h"
#include "engine/platform/Device.h"
#include "engine/ui/Text.h"

namespace {
// Looking at single bytes is enough: in UTF-8 the bytes of a multi-byte character are all 0x80 or
// above, so they cannot pass for ASCII letters.
bool HasLatinLetter(const std::string& s) {
    for (char c : s)
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))
            return true;
    return false;
}
// Works on decoded code points, since single bytes do not tell scripts apart. Anything from U+2E80
// up counts, full-width punctuation included, while marks below it, such as the ellipsis U+2026,
// may appear in English texts.
bool HasCjk(const std::string& s) {
    for (uint32_t c : engine::Text::DecodeUtf8(s))
        if (c >= 0x2E80)
            return true;
    return false;
}
} // namespace

TEST(WordsTest, TheForcedChoiceThenThePreferredLocaleDecideTheLanguage) {
    // The sources are asked in the order option, environment, preferred list. Chinese needs "zh"
    // in either case, alone or followed by a separator, so "zh_Hans" matches and "zhx" does not. A
    // filled-in choice ends the search even when it is not Chinese, as "en_US.UTF-8" shows.
    const struct {
        const char* option;
        const char* environment;
        std::vector<std::string> preferred;
        Language expected;
    } cases[] = {
        {"", "", {"zh"}, Language::Chinese},
        {"", "", {"zh-TW", "en"}, Language::Chinese},
        {"", "", {"en", "zh"}, Language::English}, // the most preferred decides
        {"", "", {"fr"}, Language::English},
        {"", "", {"c"}, Language::English}, // the plain system locale
        {"", "", {}, Language::English},
        {"", "", {"", "zh"}, Language::Chinese}, // an empty entry says nothing
        {"", "zh", {"en"}, Language::Chinese},
        {"", "en_US.UTF-8", {"zh"}, Language::English},
        {"en", "zh", {"zh"}, Language::English}, // the option wins over the environment
        {"zh_Hans", "", {"en"}, Language::Chinese},
        {"ZH", "", {}, Language::Chinese},
        {"zhx", "", {}, Language::English},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.option) + "|" + c.environment);
        EXPECT_EQ(Words::Pick(c.option, c.environment, c.preferred), c.expected);
    }
}

TEST(WordsTest, EveryTextIsInBothLanguagesEachInItsOwnScript) {
    // With an empty table the loop below would pass without checking a single text.
    ASSERT_FALSE(Words::Keys().empty());
    for (std::string_view key : Words::Keys()) {
        SCOPED_TRACE(std::string(key));
        const std::string& en = Words::Get(key, Language::English);
        const std::string& zh = Words::Get(key, Language::Chinese);
        EXPECT_FALSE(en.empty());
        EXPECT_FALSE(zh.empty());
        EXPECT_FALSE(HasCjk(en));
        EXPECT_TRUE(HasCjk(zh));
        EXPECT_FALSE(HasLatinLetter(zh));
        EXPECT_EQ(en.find("{0}") == std::string::npos, zh.find("{0}") == std::string::npos)
            << "both languages take the number or neither";
    }
}

TEST(WordsTest, TheCurrentLanguageChoosesTheTextAndANumberFillsItsPlace) {
    // The current language is shared by the whole process. The destructor sets English again
    // however the test ends, so later tests do not inherit Chinese.
    struct Restore {
        ~Restore() { Words::SetCurrent(Language::English); }
    } restore;
    Words::SetCurrent(Language::Chinese);
    EXPECT_EQ(Words::Format("hud.level", "7"), "第7关");
    EXPECT_EQ(Words::Get("notice.cancel"), "取消");
    Words::SetCurrent(Language::English);
    EXPECT_EQ(Words::Format("hud.level", "7"), "Level7");
    EXPECT_EQ(Words::Format("result.level", "4"), "level4");
    EXPECT_EQ(Words::Get("notice.cancel"), "Cancel");
    EXPECT_EQ(Words::Get("no.such.key"), "no.such.key") << "a missing entry shows, not a blank";
}

TEST(WordsTest, ThePreferredLanguagesComeFromTheSystemLocaleInOrder) {
    const char* oldLang = std::getenv("LANG");
    const char* oldLanguage = std::getenv("LANGUAGE");
    // The values are copied because setenv may invalidate what getenv returned. After that the old
    // pointers serve just to tell an unset variable from an empty one.
    const std::string keepLang = oldLang ? oldLang : "", keepLanguage = oldLanguage ? oldLanguage : "";
    ::setenv("LANG", "zh_CN.UTF-8", 1);
    ::setenv("LANGUAGE", "en_GB:fr", 1);
    // The result is taken before the environment is put back, and the checks come after, so a
    // failing check cannot leave the changed variables behind.
    const std::vector<std::string> got = engine::Device::PreferredLanguages();
    oldLang ? ::setenv("LANG", keepLang.c_str(), 1) : ::unsetenv("LANG");
    oldLanguage ? ::setenv("LANGUAGE", keepLanguage.c_str(), 1) : ::unsetenv("LANGUAGE");
    ASSERT_FALSE(got.empty());
    // LANG comes ahead of the LANGUAGE entries, and region and encoding are stripped:
    // "zh_CN.UTF-8" gives "zh" and "en_GB" gives "en".
    EXPECT_EQ(got.front(), "zh");
    EXPECT_NE(std::find(got.begin(), got.end(), "en"), got.end());

    // The override replaces the system's list entirely and stays in force until it is reset with
    // nullopt, which keeps it from reaching later tests.
    engine::Device::SetPreferredLanguagesOverride(std::vector<std::string>{"zh"});
    EXPECT_EQ(engine::Device::PreferredLanguages(), std::vector<std::string>{"zh"});
    engine::Device::SetPreferredLanguagesOverride(std::nullopt);
}
