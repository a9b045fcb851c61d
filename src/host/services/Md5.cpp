/*
 * Hashes a byte string in 64-byte blocks and returns the digest as 32 lowercase hex digits. Md5Hex
 * runs Block over the whole blocks in place, then over a padded copy of the tail, and each call
 * carries the four state words on to the next. The blocks must therefore be fed in order.
 */
#include "host/services/Md5.h"

#include <array>
#include <cstdint>
#include <cstring>

// Our own digest (RFC 1321) so every build, the browser's included, hashes the same way without a
// crypto library; the desktop tests hold it to OpenSSL's.
namespace host {

namespace {

constexpr std::array<uint32_t, 64> kSine = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};
// Four rotations per round, used in turn: step 21 is in round 1 at position 1, so index 5 gives 9.
constexpr std::array<int, 16> kShift = {7, 12, 17, 22, 5, 9, 14, 20, 4, 11, 16, 23, 6, 10, 15, 21};

// Needs n from 1 to 31, which kShift keeps to; at 0 the right shift would be by 32, which is
// undefined.
uint32_t RotateLeft(uint32_t x, int n) {
    return (x << n) | (x >> (32 - n));
}

void Block(std::array<uint32_t, 4>& state, const unsigned char* block) {
    uint32_t m[16];
    // Words are put together from bytes, low byte first, so the result doesn't depend on the
    // machine's byte order or the data's alignment.
    for (int i = 0; i < 16; ++i)
        m[i] = uint32_t{block[i * 4]} | uint32_t{block[i * 4 + 1]} << 8 | uint32_t{block[i * 4 + 2]} << 16 |
               uint32_t{block[i * 4 + 3]} << 24;
    uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
    for (int i = 0; i < 64; ++i) {
        uint32_t f;
        int g;
        int round = i / 16;
        if (round == 0)
            f = (b & c) | (~b & d), g = i;
        else if (round == 1)
            f = (d & b) | (~d & c), g = (5 * i + 1) % 16;
        else if (round == 2)
            f = b ^ c ^ d, g = (3 * i + 5) % 16;
        else
            f = c ^ (b | ~d), g = (7 * i) % 16;
        // The old d is saved before the registers shift along, as it becomes the new a after b has
        // used the old a.
        uint32_t next = d;
        d = c;
        c = b;
        b = b + RotateLeft(a + f + kSine[static_cast<size_t>(i)] + m[g],
                           kShift[static_cast<size_t>(round * 4 + i % 4)]);
        a = next;
    }
    // Unsigned sums wrap at 32 bits, as the algorithm requires.
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
}

}  // namespace

std::string Md5Hex(std::string_view bytes) {
    std::array<uint32_t, 4> state = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    size_t whole = bytes.size() / 64 * 64;
    for (size_t i = 0; i < whole; i += 64) Block(state, data + i);

    // The tail, a one bit, zeros to 56 bytes mod 64, then the bit length, little-endian.
    unsigned char tail[128] = {};
    size_t rest = bytes.size() - whole;
    // An empty view may hold a null pointer, which memcpy must not be given even for zero bytes.
    if (rest > 0) std::memcpy(tail, data + whole, rest);
    tail[rest] = 0x80;
    // The marker byte and the 8-byte length need 9 bytes: a rest of 55 just fills one block, 56
    // takes a second.
    size_t tailSize = rest < 56 ? 64 : 128;
    uint64_t bits = static_cast<uint64_t>(bytes.size()) * 8;
    for (int i = 0; i < 8; ++i)
        tail[tailSize - 8 + static_cast<size_t>(i)] = static_cast<unsigned char>(bits >> (8 * i));
    for (size_t i = 0; i < tailSize; i += 64) Block(state, tail + i);

    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(32);
    for (uint32_t word : state)
        for (int i = 0; i < 4; ++i) {
            // Low byte first again, so the word 0x67452301 prints as "01234567".
            auto byte = static_cast<unsigned char>(word >> (8 * i));
            hex.push_back(kHex[byte >> 4]);
            hex.push_back(kHex[byte & 0x0F]);
        }
    return hex;
}

}  // namespace host
