/*
 * Splits UTF-8 text by measuring one character at a time, moving ahead by each measured length and
 * stopping at the first offset that does not measure.
 */
#include "host/platform/Utf8.h"

namespace host {

size_t Utf8CharLength(std::string_view text, size_t at) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    if (at >= text.size()) return 0;
    const unsigned char lead = byte(at);
    if (lead < 0x80) return 1;
    // Lead bytes: C2-DF start two bytes, E0-EF three, F0-F4 four; C0, C1 and F5-FF start nothing.
    const size_t n = lead >= 0xC2 && lead <= 0xDF   ? 2
                     : lead >= 0xE0 && lead <= 0xEF ? 3
                     : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                    : 0;
    // A character may end exactly at the end of the text, but E2 82 as the last two bytes wants
    // three and gives 0.
    if (n == 0 || at + n > text.size()) return 0;
    for (size_t k = 1; k < n; ++k)
        if ((byte(at + k) & 0xC0) != 0x80) return 0;
    const unsigned char second = byte(at + 1);
    if (lead == 0xE0 && second < 0xA0) return 0;   // overlong
    if (lead == 0xED && second >= 0xA0) return 0;  // surrogate halves
    if (lead == 0xF0 && second < 0x90) return 0;   // overlong
    if (lead == 0xF4 && second >= 0x90) return 0;  // past U+10FFFF
    return n;
}

std::optional<std::vector<std::string_view>> Utf8Characters(std::string_view text, size_t& badByte) {
    std::vector<std::string_view> characters;
    for (size_t at = 0; at < text.size();) {
        const size_t length = Utf8CharLength(text, at);
        if (length == 0) {
            // This is the offset where the failing character starts; on success badByte is left
            // untouched.
            badByte = at;
            return std::nullopt;
        }
        // The views point into the caller's bytes, so they last only as long as that buffer.
        characters.push_back(text.substr(at, length));
        at += length;
    }
    return characters;
}

}  // namespace host
