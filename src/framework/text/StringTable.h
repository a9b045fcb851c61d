#pragma once
// One language's texts, read from its file under assets/strings/ (<language>.json): a flat JSON
// object of "id": "text", where a text that depends on a count is an object keyed by plural
// category ({"one": "{0} level", "other": "{0} levels"}). Texts hold placeholders {0}, {1}, ...
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "framework/text/PluralRules.h"

namespace Larkspur {

class StringTable {
public:
    struct Entry {
        std::string text;                           // a plain text; for a plural entry its "other"
        std::map<std::string, std::string> plural;  // category name -> text; empty for plain texts
    };

    // Nothing, with the reason in `error`, when the text is not a JSON object of texts and
    // plural objects; a table never holds half of a broken file.
    static std::optional<StringTable> Parse(std::string_view json, std::string* error = nullptr);

    const Entry* Find(std::string_view id) const;
    std::vector<std::string> Ids() const;
    size_t Size() const { return entries_.size(); }
    void Set(std::string id, Entry entry);

    // The numbers of the placeholders a text uses: "{0} of {1}" gives {0, 1}.
    static std::set<int> Placeholders(std::string_view text);
    // Every placeholder an entry uses in any of its forms.
    static std::set<int> Placeholders(const Entry& entry);
    // Replaces {n} with args[n]; a placeholder without an argument stays as written.
    static std::string Fill(std::string_view text, const std::vector<std::string>& args);

private:
    std::map<std::string, Entry, std::less<>> entries_;
};

}  // namespace Larkspur
