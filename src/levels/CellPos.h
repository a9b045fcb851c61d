#pragma once
// CellPos: a grid coordinate, equal by value. Row 0 is the top row, column 0 the left column.
// It is a plain value: the board and a saved board hold copies, so a position one of them keeps
// never changes under it. Only equality matters, never identity.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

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
    // The hash of the text form, so equal positions hash alike.
    std::size_t GetHashCode() const { return std::hash<std::string>{}(ToString()); }
};

}  // namespace Larkspur::Tanglewire

template <>
struct std::hash<Larkspur::Tanglewire::CellPos> {
    std::size_t operator()(const Larkspur::Tanglewire::CellPos& pos) const { return pos.GetHashCode(); }
};
