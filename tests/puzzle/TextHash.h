#pragma once
// A fixed 64-bit hash (FNV-1a) of a text, so golden tables can pin whole level files in a line
// each; std::hash differs between standard libraries.
#include <cstdint>
#include <string_view>

namespace puzzletest {

inline std::uint64_t TextHash(std::string_view text) {
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (const char c : text) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

}  // namespace puzzletest
