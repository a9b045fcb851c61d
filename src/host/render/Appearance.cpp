/*
 * Holds one process-wide colour table, text scale and change counter. Setters raise the counter,
 * which drawers compare to notice a new look.
 */
#include "host/render/Appearance.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace host {

namespace {
struct SwapEntry {
    uint32_t from;
    Color to;
};
std::vector<SwapEntry> swaps;
float textScale = 1;
uint64_t version = 0;

uint32_t Rgb8(const Color& c) {
    // Clamping first keeps each channel within its own eight bits; 0.5 becomes 127.5 and rounds to
    // 128.
    auto byte = [](float v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    return byte(c.r) << 16 | byte(c.g) << 8 | byte(c.b);
}
}  // namespace

void Appearance::SetColorSwaps(const ColorSwaps& given) {
    swaps.clear();
    for (const auto& [from, to] : given) swaps.push_back({Rgb8(from), to});
    ++version;
}

Color Appearance::Swap(Color authored) {
    if (swaps.empty()) return authored;
    const uint32_t rgb = Rgb8(authored);
    // The first match wins when a colour was given twice.
    for (const SwapEntry& s : swaps)
        if (s.from == rgb) return s.to.WithAlpha(authored.a);
    return authored;
}

void Appearance::SetTextScale(float scale) {
    // NaN would pass through clamp, so non-finite scales become 1; a scale of 3 becomes 2.
    const float next = std::isfinite(scale) ? std::clamp(scale, 1.0f, 2.0f) : 1.0f;
    if (next != textScale) ++version;
    textScale = next;
}

float Appearance::TextScale() {
    return textScale;
}

void Appearance::Reset() {
    if (!swaps.empty() || textScale != 1) ++version;
    swaps.clear();
    textScale = 1;
}

uint64_t Appearance::Version() {
    return version;
}

}  // namespace host
