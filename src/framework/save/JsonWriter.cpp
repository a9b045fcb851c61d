// The save file's writer: compact JSON, keys in each map's own order, no whitespace anywhere.
#include <cmath>
#include <cstdio>

#include "framework/log/Utilities.h"
#include "host/platform/NumberText.h"
#include "host/platform/Utf8.h"

namespace Larkspur {

namespace {

// Plain identifiers come out exactly as they are; what JSON forbids raw inside a string is
// escaped, and bytes that are not UTF-8 become U+FFFD, so every string reads back.
void WriteString(std::string& out, std::string_view s) {
    out += '"';
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c >= 0x80) {
            size_t n = host::Utf8CharLength(s, i);
            if (n == 0) {
                out += "\\ufffd";
                ++i;
            } else {
                out.append(s, i, n);
                i += n;
            }
            continue;
        }
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += static_cast<char>(c);
                }
        }
        ++i;
    }
    out += '"';
}

void Write(std::string& out, const SaveValue& value) {
    struct Visitor {
        std::string& out;
        void operator()(std::monostate) const { out += "null"; }
        void operator()(bool b) const { out += b ? "true" : "false"; }
        void operator()(long long n) const { out += std::to_string(n); }
        void operator()(double d) const {
            if (!std::isfinite(d)) {
                out += "null";  // JSON has no text for these
                return;
            }
            out += host::FormatDouble(d);
        }
        void operator()(const std::string& s) const { WriteString(out, s); }
        void operator()(const SaveList& list) const {
            out += '[';
            for (size_t i = 0; i < list.size(); ++i) {
                if (i > 0) out += ',';
                Write(out, list[i]);
            }
            out += ']';
        }
        void operator()(const SaveMap& map) const {
            out += '{';
            bool first = true;
            for (const auto& [key, item] : map) {
                if (!first) out += ',';
                first = false;
                WriteString(out, key);
                out += ':';
                Write(out, item);
            }
            out += '}';
        }
    };
    std::visit(Visitor{out}, value.Value());
}

}  // namespace

std::string Utilities::ConvertToJsonString(const SaveValue& data, bool addQuoteEscapes) {
    std::string json;
    Write(json, data);
    if (!addQuoteEscapes) return json;
    // The text is meant to sit inside another JSON string: escape it once more, so its quotes
    // come out as \" and its own escapes survive the outer string.
    std::string escaped;
    escaped.reserve(json.size() + json.size() / 4);
    for (char c : json) {
        if (c == '"' || c == '\\') escaped += '\\';
        escaped += c;
    }
    return escaped;
}

}  // namespace Larkspur
