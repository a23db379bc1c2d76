/*
 * Looks up the game's texts by key in English or Chinese and puts them on labels. One built-in
 * table holds both languages, and a single current language, English until it is set, decides
 * which one the short form of Get, Format and LocalText use. Pick chooses a starting language from
 * several sources but does not set it; SetCurrent does that. Setting the language touches no
 * label, so a label changes only when Apply runs again.
 */
#include "GameCommon/Common/View/UI/Words.h"

#include <cctype>

#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"

HOP_REGISTER(LocalText)

namespace {
// Fields are in the order the table rows are written. The key is only a view, so it must refer to
// text that lasts as long as the table, as the literals do.
struct Entry {
    std::string_view key;
    std::string en, zh;
};

// Level numbers go where "{0}" is. The English level labels have no blank ("Level7", "level7").
const std::vector<Entry>& Table() {
    // Built once on first use and never changed, so references to its strings stay valid.
    static const std::vector<Entry> t = {
        // HUD
        {"hud.level", "Level{0}", "第{0}关"},
        {"hud.hold", "Hold To Start", "按住开始"},
        {"hud.tap", "Tap To Start", "点击开始"},
        {"hint.swing", "Press and hold to swing", "按住摆动"},
        {"hint.swing.pulse", "Keep holding!", "继续按住！"},
        {"hint.throw", "Let go to throw", "松手投出"},
        {"hint.throw.pulse", "Smash the blocks!", "击碎方块！"},
        {"hint.again", "Hold again", "再次按住"},
        {"hint.again.pulse", "Keep holding!", "继续按住！"},
        {"hint.land", "Let go again", "再次松手"},
        {"hint.land.pulse", "Well done!", "干得好！"},
        {"debug.title", "Tuning", "调试"},
        {"debug.speed", "Swing speed", "摆动速度"},
        {"debug.force", "Throw force", "投掷力度"},
        {"debug.bend", "Bend forward", "向前偏转"},
        {"debug.free", "Free presses", "自由按压"},
        // Result
        {"result.win", "Complete!", "过关！"},
        {"result.win.line", "Level cleared", "本关完成"},
        {"result.lose", "Failed", "失败了"},
        {"result.lose.line", "Have another go", "再试一次"},
        {"result.level", "level{0}", "第{0}关"},
        {"result.next", "Next", "下一关"},
        {"result.retry", "Retry", "重试"},
        {"result.skip", "Skip level", "跳过本关"},
        // Level list and settings
        {"list.title", "Levels", "关卡"},
        {"settings.title", "Settings", "设置"},
        {"settings.music", "Music", "音乐"},
        {"settings.sound", "Sound", "音效"},
        {"settings.vibration", "Vibration", "震动"},
        {"settings.ok", "OK", "确定"},
        // Shell: loading, launch, notices
        {"loading", "Loading...", "加载中…"},
        {"launch.footer", "Swing, throw, smash!", "摆动，投掷，击碎！"},
        {"notice.title", "Message", "提示"},
        {"notice.ok", "OK", "确定"},
        {"notice.cancel", "Cancel", "取消"},
        {"notice.unplayable", "Level {0} cannot be played. Please choose another level.",
         "第{0}关无法进行，请选择其他关卡。"},
    };
    return t;
}

// A linear search in which the first match wins; a duplicate key further down would never be
// found.
const Entry* Find(std::string_view key) {
    for (const Entry& e : Table())
        if (e.key == key)
            return &e;
    return nullptr;
}

Language& CurrentLanguage() {
    static Language l = Language::English;
    return l;
}
} // namespace

namespace Words {

const std::string& Get(std::string_view key, Language language) {
    if (const Entry* e = Find(key))
        return language == Language::Chinese ? e->zh : e->en;
    // An unknown key shows as itself, so a missing entry is seen on screen rather than as a blank.
    thread_local std::string missing;
    // The returned reference is to a buffer shared by the thread's lookups, so the next unknown
    // key overwrites it; copy the text to keep it.
    missing = std::string(key);
    return missing;
}
const std::string& Get(std::string_view key) {
    return Get(key, Current());
}

std::string Format(std::string_view key, std::string_view value) {
    std::string s = Get(key);
    // Only the first "{0}" is replaced, 3 being its length: "hud.level" with "7" gives "Level7". A
    // text without the mark is returned unchanged.
    if (size_t at = s.find("{0}"); at != std::string::npos)
        s.replace(at, 3, value);
    return s;
}

bool Has(std::string_view key) {
    return Find(key) != nullptr;
}

std::vector<std::string_view> Keys() {
    std::vector<std::string_view> out;
    for (const Entry& e : Table())
        out.push_back(e.key);
    return out;
}

Language Current() {
    return CurrentLanguage();
}
void SetCurrent(Language language) {
    CurrentLanguage() = language;
}

// Only the part before the first '-', '_' or '.' counts, in lower case: "zh_CN.UTF-8" becomes
// "zh". An empty code means no choice, while any other language, such as "fr", counts as English.
std::optional<Language> FromCode(std::string_view code) {
    if (code.empty())
        return std::nullopt;
    std::string lang;
    for (char c : code) {
        if (c == '-' || c == '_' || c == '.')
            break;
        lang += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return lang == "zh" ? Language::Chinese : Language::English;
}

// The option beats the environment, which beats the preferred list. The first code that is not
// empty settles it: with an empty option, "fr" in the environment gives English even if the list
// starts with "zh".
Language Pick(std::string_view option, std::string_view environment,
              const std::vector<std::string>& preferred) {
    for (std::string_view forced : {option, environment})
        if (auto l = FromCode(forced))
            return *l;
    for (const std::string& p : preferred)
        if (auto l = FromCode(p))
            return *l;
    return Language::English;
}

const char* Code(Language language) {
    return language == Language::Chinese ? "zh" : "en";
}

} // namespace Words

void LocalText::Reflect(engine::FieldVisitor& v) {
    Super::Reflect(v);
    v.Field("key", key);
}

// An empty key leaves the label's text as it is.
void LocalText::Apply() {
    if (engine::Text* t = Get<engine::Text>(); t && !key.empty())
        t->SetText(Words::Get(key));
}
