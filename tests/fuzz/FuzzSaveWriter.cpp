// The save writer round trip: any tree of values (decoded from the input bytes) is written as
// JSON that an independent parser reads, and reading it back and writing again gives the same
// document, keys in the same order.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <nlohmann/json.hpp>
#include <string>

#include "framework/log/Utilities.h"
#include "framework/save/SaveValueFromJson.h"
#include "host/services/Json.h"

using Larkspur::SaveList;
using Larkspur::SaveMap;
using Larkspur::SaveValue;

namespace {

// Reads the input front to back; past its end every read is zero.
struct Bytes {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    uint8_t Next() { return at < size ? data[at++] : 0; }
    std::string Text() {
        size_t n = std::min<size_t>(Next() % 16, size - std::min(at, size));
        std::string s(reinterpret_cast<const char*>(data + at), n);
        at += n;
        return s;
    }
};

SaveValue Decode(Bytes& in, int depth) {
    switch (depth > 8 ? in.Next() % 5 : in.Next() % 7) {
        case 0:
            return {};
        case 1:
            return (in.Next() & 1) != 0;
        case 2: {
            long long n = 0;
            for (int i = 0; i < 8; ++i)
                n = static_cast<long long>(static_cast<unsigned long long>(n) << 8 | in.Next());
            return n;
        }
        case 3: {
            uint64_t bits = 0;
            for (int i = 0; i < 8; ++i) bits = bits << 8 | in.Next();
            double d;
            std::memcpy(&d, &bits, sizeof d);
            return d;
        }
        case 4:
            return in.Text();
        case 5: {
            SaveList list;
            for (int n = in.Next() % 6; n > 0; --n) list.push_back(Decode(in, depth + 1));
            return list;
        }
        default: {
            SaveMap map;
            for (int n = in.Next() % 6; n > 0; --n) {
                std::string key = in.Text();
                map.Set(std::move(key), Decode(in, depth + 1));
            }
            return map;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Bytes in{data, size};
    const SaveValue value = Decode(in, 0);
    const std::string first = Larkspur::Utilities::ConvertToJsonString(value, false);
    const auto parsed = nlohmann::ordered_json::parse(first, nullptr, false);
    if (parsed.is_discarded()) std::abort();  // the writer wrote something that is not JSON

    const SaveValue again = Larkspur::SaveValueFromJson(host::JsonNode::Parse(first));
    const std::string second = Larkspur::Utilities::ConvertToJsonString(again, false);
    const auto reparsed = nlohmann::ordered_json::parse(second, nullptr, false);
    if (reparsed.is_discarded() || reparsed != parsed) std::abort();
    return 0;
}
