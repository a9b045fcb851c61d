#pragma once
// The identity of a member function as comparable bytes, so that callbacks made from the same
// object and method compare equal and can be removed by that pair.
#include <array>
#include <cstring>

namespace host {

using MethodKey = std::array<unsigned char, 2 * sizeof(void*)>;

template <class M>
MethodKey MakeMethodKey(M method) {
    static_assert(sizeof(M) <= sizeof(MethodKey), "member pointer too large");
    MethodKey key{};
    std::memcpy(key.data(), &method, sizeof(M));
    return key;
}

}  // namespace host
