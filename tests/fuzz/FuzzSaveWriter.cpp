// The save writer round trip: any tree of values (decoded from the input bytes) is written as
// JSON that an independent parser reads, and reading it back and writing again gives the same
// document, keys in the same order. Trees may be wide (thousands of keys, some of them repeated)
// and deep (chains of hundreds of lists and maps): a tree nested deeper than the reader takes is
// written all the same, and the reader refuses it instead of recursing into it.
#include <algorithm>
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

SaveValue Decode(Bytes& in, int depth);
// Past this depth Decode makes only plain values.
constexpr int kPlainOnly = 9;

// A chain of up to 255 lists and one-key maps around one value: four times deeper than the reader
// takes. (Far longer chains would outgrow the stack in the values' own destructors, which only
// code of ours could build: the reader never makes them.)
SaveValue Chain(Bytes& in, int depth) {
    const int links = in.Next();
    SaveValue value = Decode(in, depth + links);  // plain, unless the chain is empty
    for (int i = 0; i < links; ++i) {
        SaveList list;
        list.push_back(std::move(value));
        if (i % 3 != 2) {
            value = std::move(list);
            continue;
        }
        SaveMap map;
        map.Set("n", std::move(list));
        value = std::move(map);
    }
    return value;
}

// Up to 1,020 plain values under keys from a small alphabet, so some repeat and replace what
// they named.
SaveValue Wide(Bytes& in) {
    SaveMap map;
    for (int n = in.Next() * 4; n > 0; --n) {
        std::string key = "k" + std::to_string(in.Next() % 64) + in.Text();
        map.Set(std::move(key), Decode(in, kPlainOnly));
    }
    return map;
}

// Lists and maps nested around a value, the value itself counted when it is one.
int Depth(const SaveValue& value) {
    int deepest = 0;
    if (const auto* list = value.Get<SaveList>()) {
        for (const SaveValue& item : *list) deepest = std::max(deepest, Depth(item));
        return 1 + deepest;
    }
    if (const auto* map = value.Get<SaveMap>()) {
        for (const auto& [key, item] : *map) deepest = std::max(deepest, Depth(item));
        return 1 + deepest;
    }
    return 0;
}

SaveValue Decode(Bytes& in, int depth) {
    switch (depth >= kPlainOnly ? in.Next() % 5 : in.Next() % 9) {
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
        case 7:
            return Chain(in, depth);
        case 8:
            return Wide(in);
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

    const host::JsonNode read = host::JsonNode::Parse(first);
    if (Depth(value) > host::JsonNode::kMaxDepth) {
        if (read.IsValid()) std::abort();  // the reader took a tree deeper than it may
        return 0;
    }
    const SaveValue again = Larkspur::SaveValueFromJson(read);
    const std::string second = Larkspur::Utilities::ConvertToJsonString(again, false);
    const auto reparsed = nlohmann::ordered_json::parse(second, nullptr, false);
    if (reparsed.is_discarded() || reparsed != parsed) std::abort();
    return 0;
}
