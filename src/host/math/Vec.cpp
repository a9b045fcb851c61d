/*
 * Turns hex colour text into float channels, rejecting null, a wrong length or any bad digit as a
 * whole.
 */
#include "host/math/Vec.h"

#include <cstring>

namespace host {

namespace {
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

Color Color::FromHex(const char* hex) {
    if (hex == nullptr) return White();
    if (*hex == '#') ++hex;
    size_t n = std::strlen(hex);
    if (n != 6 && n != 8) return White();
    // Alpha keeps its 1 when only six digits are given.
    float ch[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < n / 2; ++i) {
        int hi = HexDigit(hex[2 * i]), lo = HexDigit(hex[2 * i + 1]);
        if (hi < 0 || lo < 0) return White();
        // "80" becomes 8 * 16 + 0 = 128, then about 0.502.
        ch[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return {ch[0], ch[1], ch[2], ch[3]};
}

}  // namespace host
