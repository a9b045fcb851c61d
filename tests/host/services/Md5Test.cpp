/*
 * Checks Md5Hex against fixed digests, against inputs that contain zero bytes, and against OpenSSL
 * as an independent implementation. The comparison with OpenSSL covers each length up to 300 bytes
 * and one large input, which reaches padding and block handling that a few fixed strings could
 * miss.
 */
#include "host/services/Md5.h"

#include <cstdio>
#include <string>

#include <gtest/gtest.h>
#include <openssl/evp.h>

namespace host {
namespace {

TEST(Md5, ReferenceDigests) {
    struct Case {
        std::string input;
        const char* digest;
    };
    const Case cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(Md5Hex(c.input), c.digest);
    }
}

TEST(Md5, HashesEveryByteIncludingZeros) {
    // The explicit length keeps the zero byte and the 'b'. Without it the string would end at the
    // zero and equal "a".
    const std::string withZero("a\0b", 3);
    EXPECT_EQ(Md5Hex(withZero).size(), 32u);
    EXPECT_NE(Md5Hex(withZero), Md5Hex("a"));
    EXPECT_NE(Md5Hex(withZero), Md5Hex("ab"));
    EXPECT_EQ(Md5Hex(std::string_view(withZero).substr(0, 1)), Md5Hex("a"));
}

std::string OpenSslMd5Hex(const std::string& bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_md5(), nullptr);
    std::string hex;
    // Two hex digits plus the terminator that snprintf writes.
    char pair[3];
    for (unsigned int i = 0; i < length; ++i) {
        std::snprintf(pair, sizeof pair, "%02x", digest[i]);
        hex += pair;
    }
    return hex;
}

// Every length around the padding's block edges (55/56 and 64 bytes), with every byte value.
TEST(Md5, AgreesWithOpenSslAcrossBlockEdges) {
    std::string bytes;
    for (int n = 0; n <= 300; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(Md5Hex(bytes), OpenSslMd5Hex(bytes));
        // The step 37 is odd, so the sequence 11, 48, 85 and so on runs through all 256 byte
        // values before it repeats.
        bytes.push_back(static_cast<char>((n * 37 + 11) & 0xFF));
    }
    const std::string large(1 << 20, '\xA5');
    EXPECT_EQ(Md5Hex(large), OpenSslMd5Hex(large));
}

}  // namespace
}  // namespace host
