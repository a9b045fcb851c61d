#include "host/services/Md5.h"

#include <string>

#include <gtest/gtest.h>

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
    const std::string withZero("a\0b", 3);
    EXPECT_EQ(Md5Hex(withZero).size(), 32u);
    EXPECT_NE(Md5Hex(withZero), Md5Hex("a"));
    EXPECT_NE(Md5Hex(withZero), Md5Hex("ab"));
    EXPECT_EQ(Md5Hex(std::string_view(withZero).substr(0, 1)), Md5Hex("a"));
}

}  // namespace
}  // namespace host
