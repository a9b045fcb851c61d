#include "framework/save/SaveValueFromJson.h"

#include <charconv>
#include <string>
#include <utility>

namespace Larkspur {

namespace {
// The node's own JSON text decides: an integer that fits stays one, anything else is a double.
SaveValue Number(const host::JsonNode& node) {
    const std::string text = node.AsString();
    const char* end = text.data() + text.size();
    long long whole = 0;
    auto [ptr, ec] = std::from_chars(text.data(), end, whole);
    if (ec == std::errc() && ptr == end) return whole;
    return node.AsDouble();
}
}  // namespace

// Recursive, which is safe: the reader refuses documents nested deeper than JsonNode::kMaxDepth.
SaveValue SaveValueFromJson(const host::JsonNode& node) {
    if (!node.IsValid() || node.IsNull()) return {};
    if (node.IsBool()) return node.AsBool();
    if (node.IsNumber()) return Number(node);
    if (node.IsString()) return node.AsString();
    if (node.IsArray()) {
        SaveList list;
        for (const host::JsonNode& item : node.AsArray()) list.push_back(SaveValueFromJson(item));
        return list;
    }
    SaveMap map;
    for (auto& [key, value] : node.Members()) map.Set(std::move(key), SaveValueFromJson(value));
    return map;
}

}  // namespace Larkspur
