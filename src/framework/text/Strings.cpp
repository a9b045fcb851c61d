/*
 * Looks up texts in the language in use, falling back to English and then to the id itself. Use
 * selects the language, and Load reads a table on first need and caches the outcome in the State
 * that the functions here share. Get, Format and Plural find their entry through EntryOf, and
 * Plural also picks the form that suits the count. Resolve turns a list of preferred locales into
 * a language name that Use can take.
 */
#include "framework/text/Strings.h"

#include <map>
#include <memory>
#include <optional>
#include <set>

#include <cctype>
#include "framework/text/NumberFormat.h"
#include "framework/text/PluralRules.h"
#include "framework/text/StringTable.h"
#include "host/platform/Log.h"
#include "host/platform/Resources.h"

namespace Larkspur {

namespace {

struct State {
    std::string language{Strings::kEnglish};
    // An empty optional records a table that could not be loaded, so it is not read and logged
    // again. The map keeps its nodes in place as it grows, which lets active and the results of
    // Load point into it.
    std::map<std::string, std::optional<StringTable>, std::less<>> loaded;
    const StringTable* active = nullptr;  // the language in use; English when that is English
    std::set<std::string, std::less<>> reportedMissing;
};

State& Current() {
    static State state;
    return state;
}

std::string FileOf(std::string_view language) {
    return "strings/" + std::string(language) + ".json";
}

std::optional<StringTable> ReadTable(std::string_view language) {
    std::optional<std::string> text = host::Resources::LoadText(FileOf(language));
    if (!text) {
        host::Log::Warning("[Strings] No table for language \"" + std::string(language) + "\" (" +
                           FileOf(language) + ")");
        return std::nullopt;
    }
    std::string error;
    std::optional<StringTable> table = StringTable::Parse(*text, &error);
    if (!table) host::Log::Error("[Strings] Refused " + FileOf(language) + ": " + error);
    return table;
}

StringTable MakePseudo(const StringTable& english) {
    StringTable pseudo;
    for (const std::string& id : english.Ids()) {
        // Find cannot return null here, as the id comes from the same table. The entry is copied,
        // so the English table stays unchanged.
        StringTable::Entry entry = *english.Find(id);
        entry.text = PseudoText(entry.text);
        for (auto& [category, form] : entry.plural) form = PseudoText(form);
        pseudo.Set(id, std::move(entry));
    }
    return pseudo;
}

const StringTable* Load(std::string_view language) {
    State& s = Current();
    auto it = s.loaded.find(language);
    if (it != s.loaded.end()) return it->second ? &*it->second : nullptr;
    std::optional<StringTable> table;
    if (language == Strings::kPseudo) {
        // The pseudo-language has no file; it is built from English, and without English its empty
        // result is cached as well.
        if (const StringTable* english = Load(Strings::kEnglish)) table = MakePseudo(*english);
    } else {
        table = ReadTable(language);
    }
    auto [placed, inserted] = s.loaded.emplace(std::string(language), std::move(table));
    return placed->second ? &*placed->second : nullptr;
}

const StringTable* Active() {
    State& s = Current();
    // Covers lookups made before the first Use, when State already names English but has not
    // loaded it.
    if (s.active == nullptr) s.active = Load(Strings::kEnglish);
    return s.active;
}

// The entry of `id` in the language in use, else English's; nothing (logged once) when neither has it.
const StringTable::Entry* EntryOf(std::string_view id) {
    State& s = Current();
    const StringTable* table = Active();
    if (const StringTable::Entry* e = table != nullptr ? table->Find(id) : nullptr) return e;
    // With English in use this searches the same table again, finds nothing and so leads to the
    // error below.
    const StringTable* english = Load(Strings::kEnglish);
    const StringTable::Entry* fallback = english != nullptr ? english->Find(id) : nullptr;
    // The id is remembered until Use or Forget clears the set, so a text drawn every frame does
    // not flood the log.
    if (!s.reportedMissing.contains(id)) {
        s.reportedMissing.emplace(id);
        if (fallback != nullptr)
            host::Log::Warning("[Strings] No text for \"" + std::string(id) + "\" in " + s.language +
                               "; using English");
        else
            host::Log::Error("[Strings] No text for \"" + std::string(id) + "\" in any table");
    }
    return fallback;
}

// Visible characters of a text: tags such as <color=#FFFFFF> do not count.
size_t VisibleLength(std::string_view text) {
    size_t count = 0;
    bool inTag = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '<' && (text.substr(i, 7) == "<color=" || text.substr(i, 8) == "</color>")) inTag = true;
        // UTF-8 continuation bytes have the form 10xxxxxx; skipping them counts "é", two bytes
        // long, once.
        if (!inTag && (c & 0xC0) != 0x80) ++count;
        // Tested after the count, so the closing bracket of a tag is left out too.
        if (c == '>') inTag = false;
    }
    return count;
}

}  // namespace

std::string PseudoText(std::string_view english) {
    // Adding 4 before dividing rounds up: 5 visible characters give 14 / 5 = 2, and 6 give 16 / 5
    // = 3.
    const size_t padding = (VisibleLength(english) * 2 + 4) / 5;  // 40 %, rounded up
    std::string out = "[" + std::string(english);
    // Words of a few letters, as a longer language has them, so paragraphs still wrap.
    for (size_t i = 0; i < padding; ++i) out += i % 6 == 0 ? ' ' : '~';
    return out + "]";
}

bool Strings::Use(std::string_view language) {
    State& s = Current();
    // Cleared at each call, so ids missing from the new language are reported even if they were
    // before.
    s.reportedMissing.clear();
    const StringTable* table = Load(language);
    if (table == nullptr) {
        host::Log::Warning("[Strings] Using English instead of \"" + std::string(language) + "\"");
        s.language = std::string(kEnglish);
        // Null when English cannot be loaded either; lookups then return their ids.
        s.active = Load(kEnglish);
        return false;
    }
    s.language = std::string(language);
    s.active = table;
    return true;
}

const std::string& Strings::Language() {
    return Current().language;
}

std::string Strings::Get(std::string_view id) {
    const StringTable::Entry* entry = EntryOf(id);
    return entry != nullptr ? entry->text : std::string(id);
}

std::string Strings::GetOr(std::string_view id, std::string_view fallback) {
    const StringTable* english = Load(kEnglish);
    // Asks English directly instead of going through EntryOf, so an unknown id yields the fallback
    // without being logged as missing. An id found only in another language yields the fallback
    // too.
    if (english == nullptr || english->Find(id) == nullptr) return std::string(fallback);
    return Get(id);
}

std::string Strings::Format(std::string_view id, const std::vector<std::string>& args) {
    return StringTable::Fill(Get(id), args);
}

std::string Strings::Plural(std::string_view id, long long count, std::vector<std::string> args) {
    // With no arguments given, {0} is the formatted count. A caller that passes its own must
    // include the count if the text shows it.
    if (args.empty()) args.push_back(Number(count));
    const StringTable::Entry* entry = EntryOf(id);
    if (entry == nullptr) return std::string(id);
    // The pseudo-language is English underneath and counts like it.
    const std::string_view rules = Language() == kPseudo ? kEnglish : std::string_view(Language());
    const std::string category(PluralCategoryName(PluralCategoryOf(rules, count)));
    auto form = entry->plural.find(category);
    // A plain text has no plural forms, so it too ends up at entry->text.
    return StringTable::Fill(form != entry->plural.end() ? form->second : entry->text, args);
}

std::string Strings::Number(long long n) {
    return FormatInteger(Language(), n);
}

std::string Strings::Percent(long long percent) {
    return FormatPercent(Language(), percent);
}

std::string Strings::NormalizeLocale(std::string_view locale) {
    // Drops the encoding and modifier: "pt_BR.UTF-8" is cut to "pt_BR" and leaves as "pt-BR".
    // Without either, end is npos and the whole name is kept.
    size_t end = locale.find_first_of(".@");
    std::string name(locale.substr(0, end));
    if (name.empty() || name == "C" || name == "POSIX") return {};
    for (char& c : name)
        if (c == '_') c = '-';
    size_t dash = name.find('-');
    for (size_t i = 0; i < name.size(); ++i) {
        const bool region = dash != std::string::npos && i > dash;
        // Lower case before the first dash and upper case after it, so "PT-br" becomes "pt-BR".
        // The casts matter because toupper and tolower are undefined for negative char values.
        name[i] = static_cast<char>(region ? std::toupper(static_cast<unsigned char>(name[i]))
                                           : std::tolower(static_cast<unsigned char>(name[i])));
    }
    return name;
}

bool Strings::IsShipped(std::string_view language) {
    if (language.empty()) return false;
    if (language == kPseudo) return true;
    // The name becomes part of a path in FileOf, so separators and dots are refused to keep the
    // lookup inside strings/.
    if (language.find_first_of("/\\.") != std::string_view::npos) return false;
    return host::Resources::LoadText(FileOf(language)).has_value();
}

std::string Strings::Resolve(const std::vector<std::string>& preferred) {
    // Each locale is tried in full and then by its base before the next one: for "de-AT", "en-US"
    // a shipped "de" wins over English. An empty normalized name matches nothing and is passed
    // over.
    for (const std::string& locale : preferred) {
        std::string name = NormalizeLocale(locale);
        if (IsShipped(name)) return name;
        std::string base = name.substr(0, name.find('-'));
        if (IsShipped(base)) return base;
        // Portuguese ships as Brazil's; every Portuguese reader gets it.
        if (base == "pt" && IsShipped("pt-BR")) return "pt-BR";
    }
    return std::string(kEnglish);
}

const StringTable* Strings::TableOf(std::string_view language) {
    // Loads the table if needed but leaves the language in use as it is.
    return Load(language);
}

void Strings::Forget() {
    // Destroys the cached tables, so pointers obtained from TableOf must not be used afterwards.
    Current() = State{};
}

}  // namespace Larkspur
