#pragma once
// The board's palette and proportions, shared by the cell template and the scenes that hold a
// board. Proportions are fractions of one cell.
#include <cstdint>
#include <vector>

#include "host/math/Vec.h"

namespace Larkspur::Tanglewire::BoardTheme {

constexpr host::Color Hex(uint32_t rgb, float alpha = 1) {
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
            static_cast<float>(rgb & 0xFF) / 255.0f, alpha};
}

constexpr host::Color kBackground = Hex(0x0F1420);
constexpr host::Color kCellBackground = Hex(0x161C2B);
constexpr host::Color kGridLine = Hex(0x2A3348);
constexpr host::Color kOutline = Hex(0x4A5670);
constexpr host::Color kBlockMark = Hex(0x2E3547);
constexpr host::Color kText = Hex(0xF2F4F8);
constexpr host::Color kSecondaryText = Hex(0x9AA3B5);

constexpr float kCellGap = 0.04f;
constexpr float kCellCornerRadius = 0.12f;
constexpr float kGridLineWidth = 0.012f;
constexpr float kOutlineWidth = 0.05f;
constexpr float kPlacedAlpha = 0.25f;
constexpr float kEndDotDiameter = 0.6f;
constexpr float kLineWidth = 0.3f;
constexpr float kHintRingDiameter = 0.8f;
constexpr float kHintRingThickness = 0.06f;
constexpr float kCursorDiameter = 0.9f;
constexpr float kCursorAlpha = 0.5f;
constexpr float kSymbolSize = 0.38f;  // across, on the end point's dot and on the cursor

// Line i takes entry i modulo the list length.
std::vector<host::Color> DefaultLineColors();

}  // namespace Larkspur::Tanglewire::BoardTheme
