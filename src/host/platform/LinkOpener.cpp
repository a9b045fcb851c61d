/*
 * Checks an address and builds the opener's argument list from it. LinkOpenerArguments runs
 * IsOpenableLink first, so a refused address yields no list.
 */
#include "host/platform/LinkOpener.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>

namespace host {

namespace {

constexpr const char* kOpener = "xdg-open";

bool StartsWithNoCase(const std::string& text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

}  // namespace

bool IsOpenableLink(const std::string& url) {
    size_t schemeEnd = 0;
    if (StartsWithNoCase(url, "https://"))
        schemeEnd = 8;
    else if (StartsWithNoCase(url, "http://"))
        schemeEnd = 7;
    else
        return false;
    if (url.size() == schemeEnd) return false;  // no host
    // Control characters and spaces have no place in an address.
    return std::none_of(url.begin(), url.end(), [](char c) {
        // Where char is signed, a UTF-8 byte above 0x7f would be negative and count as a control
        // character without this cast.
        auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7f;
    });
}

std::optional<std::vector<std::string>> LinkOpenerArguments(const std::string& url) {
    if (!IsOpenableLink(url)) return std::nullopt;
    return std::vector<std::string>{kOpener, url};
}

}  // namespace host
