/*
 * Turns a language's JSON into a table of entries and handles the numbered placeholders in their
 * texts. Parse fills a local table and returns it only when every member is valid, so the caller
 * gets a full table or a reason. Placeholders and Fill both recognise "{n}" through PlaceholderAt,
 * so they agree on what counts as a placeholder.
 */
#include "framework/text/StringTable.h"

#include <array>

#include "host/services/Json.h"

namespace Larkspur {

namespace {

// Has to list the names PluralCategoryName returns: Parse refuses a file that uses another key.
constexpr std::array<std::string_view, 6> kCategories{"zero", "one", "two", "few", "many", "other"};

bool IsCategory(std::string_view key) {
    for (std::string_view c : kCategories)
        if (c == key) return true;
    return false;
}

void Fail(std::string* error, std::string reason) {
    if (error != nullptr) *error = std::move(reason);
}

// The number inside "{12}" starting at `open`, with the index just past the brace; nothing for
// any other brace.
std::optional<std::pair<int, size_t>> PlaceholderAt(std::string_view text, size_t open) {
    size_t i = open + 1;
    int value = 0;
    size_t digits = 0;
    // Three digits at most keep the value under 1000, so it cannot overflow. "{1234}" stops before
    // the 4, finds no closing brace there and counts as ordinary text.
    while (i < text.size() && text[i] >= '0' && text[i] <= '9' && digits < 3) {
        value = value * 10 + (text[i] - '0');
        ++i;
        ++digits;
    }
    // For "{12}" at index 0, i stops at 3 and the result is 12 with index 4; "{}" and "{x}" fail
    // for want of digits.
    if (digits == 0 || i >= text.size() || text[i] != '}') return std::nullopt;
    return std::pair{value, i + 1};
}

}  // namespace

std::optional<StringTable> StringTable::Parse(std::string_view json, std::string* error) {
    host::JsonNode root = host::JsonNode::Parse(json);
    if (!root.IsValid()) {
        Fail(error, "not valid JSON");
        return std::nullopt;
    }
    if (!root.IsObject()) {
        Fail(error, "not a JSON object of texts");
        return std::nullopt;
    }
    StringTable table;
    for (auto& [id, value] : root.Members()) {
        Entry entry;
        if (value.IsString()) {
            entry.text = value.AsString();
        } else if (value.IsObject()) {
            for (auto& [category, form] : value.Members()) {
                if (!IsCategory(category) || !form.IsString()) {
                    Fail(error, "\"" + id + "\" has a form \"" + category +
                                    "\" that is not a plural category's text");
                    return std::nullopt;
                }
                entry.plural[category] = form.AsString();
            }
            if (!entry.plural.contains("other")) {
                Fail(error, "\"" + id + "\" has no \"other\" form");
                return std::nullopt;
            }
            // Gives every entry a usable text: Strings::Get returns it without a count, and
            // Strings::Plural falls back to it for a category the entry lacks.
            entry.text = entry.plural["other"];
        } else {
            Fail(error, "\"" + id + "\" is neither a text nor an object of plural forms");
            return std::nullopt;
        }
        table.entries_[id] = std::move(entry);
    }
    return table;
}

// The pointer stays valid while other entries are added, because std::map does not move its nodes.
const StringTable::Entry* StringTable::Find(std::string_view id) const {
    auto it = entries_.find(id);
    return it == entries_.end() ? nullptr : &it->second;
}

std::vector<std::string> StringTable::Ids() const {
    std::vector<std::string> ids;
    ids.reserve(entries_.size());
    for (const auto& [id, entry] : entries_) ids.push_back(id);
    return ids;
}

void StringTable::Set(std::string id, Entry entry) {
    entries_[std::move(id)] = std::move(entry);
}

std::set<int> StringTable::Placeholders(std::string_view text) {
    std::set<int> found;
    // The search goes on one past each brace, so in "{{0}" the second brace is still found.
    for (size_t i = text.find('{'); i != std::string_view::npos; i = text.find('{', i + 1))
        if (auto p = PlaceholderAt(text, i)) found.insert(p->first);
    return found;
}

std::set<int> StringTable::Placeholders(const Entry& entry) {
    std::set<int> found = Placeholders(entry.text);
    for (const auto& [category, form] : entry.plural) found.merge(Placeholders(form));
    return found;
}

std::string StringTable::Fill(std::string_view text, const std::vector<std::string>& args) {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '{') {
            auto p = PlaceholderAt(text, i);
            if (p && static_cast<size_t>(p->first) < args.size()) {
                out += args[static_cast<size_t>(p->first)];
                // Goes on after the placeholder in the source text, so an argument is not filled
                // in turn: one that reads "{1}" comes out as "{1}".
                i = p->second;
                continue;
            }
        }
        out += text[i++];
    }
    return out;
}

}  // namespace Larkspur
