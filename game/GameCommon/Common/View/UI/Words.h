#pragma once
// The words the player reads, in each language the game speaks, and the one language of this run. Screens
// show one language at a time: Chinese for a player whose preferred language is Chinese, English otherwise.
// Templates name a text by its key (a LocalText on the label, written by the panel builders) and code asks
// for the key's text, so every text the player sees is in this one table.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"

enum class Language { English, Chinese };

namespace Words {

// The key's text in the current language (or `language`); the key itself when the table lacks it.
const std::string& Get(std::string_view key);
const std::string& Get(std::string_view key, Language language);
// The key's text with "{0}" replaced by `value`.
std::string Format(std::string_view key, std::string_view value);
bool Has(std::string_view key);
// Every key of the table, in table order.
std::vector<std::string_view> Keys();

Language Current();
void SetCurrent(Language language);

// The language a code names: "zh" (any region or script: "zh-TW", "zh_Hans") is Chinese, anything else
// English; nullopt for an empty code.
std::optional<Language> FromCode(std::string_view code);
// The language of a run: the forced choice (an option, else the environment) when it names one, otherwise
// the most preferred of the player's languages.
Language Pick(std::string_view option, std::string_view environment,
              const std::vector<std::string>& preferred);
const char* Code(Language language); // "en", "zh"

} // namespace Words

// Puts the text of `key` in the current language into the label on the same scene object when the label is
// created, so a template's static words follow the player's language.
class LocalText : public engine::Component {
    HOP_COMPONENT(LocalText, engine::Component)
  public:
    std::string key;

    void Apply();
    void OnCreate() override { Apply(); }
    void Reflect(engine::FieldVisitor& v) override;
};
