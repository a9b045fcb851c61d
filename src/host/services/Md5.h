#pragma once
// MD5 digest of raw bytes, for checksums and ids only; it is not a security measure.
#include <string>
#include <string_view>

namespace host {

// 32 lowercase hexadecimal digits.
std::string Md5Hex(std::string_view bytes);

}  // namespace host
