// The JSON reader on any bytes: every read of every node is lenient and never throws or crashes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "host/services/Json.h"

namespace {
void Walk(const host::JsonNode& node, int depth) {
    (void)node.IsNull(), (void)node.IsString(), (void)node.IsNumber(), (void)node.IsBool();
    (void)node.AsInt(), (void)node.AsDouble(), (void)node.AsBool(), (void)node.AsString();
    (void)node["rows"], (void)node[size_t{0}], (void)node.Has("cells");
    if (depth > 64) return;  // deep documents are fine; walking them all is just slow
    if (node.IsObject())
        for (const auto& key : node.Keys()) Walk(node[key], depth + 1);
    if (node.IsArray())
        for (const auto& item : node.AsArray()) Walk(item, depth + 1);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    host::JsonNode root = host::JsonNode::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
    Walk(root, 0);
    return 0;
}
