#pragma once
// Reading UTF-8 one character at a time, strictly: no overlong forms, no surrogate halves,
// nothing past U+10FFFF.
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace host {

// Length in bytes of the character starting at text[at] (1 for ASCII), or 0 when the bytes
// there are not valid UTF-8.
size_t Utf8CharLength(std::string_view text, size_t at);

// The text's characters, each as its bytes; nothing when it is not UTF-8, with `badByte` the
// first byte that breaks it.
std::optional<std::vector<std::string_view>> Utf8Characters(std::string_view text, size_t& badByte);

}  // namespace host
