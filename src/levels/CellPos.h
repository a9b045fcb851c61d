#pragma once
// CellPos: a grid coordinate, equal by value. Row 0 is the top row, column 0 the left column.
// It is a plain value: the board and a saved board hold copies, so a position one of them keeps
// never changes under it. Only equality matters, never identity.
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace Larkspur::Tanglewire {

struct CellPos {
    std::int32_t row = 0;
    std::int32_t col = 0;

    constexpr CellPos() = default;
    constexpr CellPos(std::int32_t rowIndex, std::int32_t colIndex) : row(rowIndex), col(colIndex) {}

    constexpr bool operator==(const CellPos& other) const = default;
    // An absent position is unequal to every position.
    bool Equals(const CellPos* other) const { return other != nullptr && *this == *other; }

    // "row_col", e.g. "2_7" or "-1_0".
    std::string ToString() const { return std::to_string(row) + "_" + std::to_string(col); }
    // The hash of the text form, so equal positions hash alike. The board hashes a position on
    // every cell a line touches, so the text is written on the stack instead of allocated.
    std::size_t GetHashCode() const {
        constexpr std::size_t kNumberChars = 11;  // "-2147483648"
        char text[2 * kNumberChars + 1];
        char* end = std::to_chars(text, text + kNumberChars, row).ptr;
        *end++ = '_';
        end = std::to_chars(end, text + sizeof text, col).ptr;
        return std::hash<std::string_view>{}(std::string_view(text, static_cast<std::size_t>(end - text)));
    }
};

}  // namespace Larkspur::Tanglewire

template <>
struct std::hash<Larkspur::Tanglewire::CellPos> {
    std::size_t operator()(const Larkspur::Tanglewire::CellPos& pos) const { return pos.GetHashCode(); }
};
