/*
 * Each source answers with an empty string or list when it has nothing, so the choice is a run of
 * emptiness tests that stops at the first real answer.
 */
#include "game/app/LanguageChoice.h"

#include <cstdlib>

#include "framework/text/Strings.h"
#include "host/platform/Files.h"
#include "host/services/Json.h"

namespace Larkspur::Tanglewire {

std::vector<std::string> EnvironmentLocales() {
    // A variable set to an empty value counts as unset, so an empty LC_ALL still lets LANG answer.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* value = std::getenv(name); value != nullptr && *value != '\0') return {value};
    return {};
}

std::string SavedLanguage(const std::string& savePath) {
    std::optional<std::string> text = host::Files::ReadAll(savePath);
    if (!text) return {};
    host::JsonNode language = host::JsonNode::Parse(*text)["preferences"]["language"];
    return language.IsString() ? language.AsString() : std::string();
}

std::string ChooseLanguage(const AppOptions& options, const std::string& savePath) {
    if (!options.language.empty()) return options.language;
    if (std::string saved = SavedLanguage(savePath); !saved.empty()) return saved;
    // Once system languages were given, even an empty list is used and the environment is not
    // asked.
    return Strings::Resolve(options.systemLanguagesGiven ? options.systemLanguages : EnvironmentLocales());
}

}  // namespace Larkspur::Tanglewire
