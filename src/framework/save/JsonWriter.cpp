// The save file's writer: compact JSON, keys in each map's own order, no whitespace anywhere.
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <vector>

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

// Lists and maps are walked with a stack of our own rather than by recursion, so no nesting,
// however deep, runs the thread out of stack (the page's stack is small).
class Writer {
public:
    explicit Writer(std::string& out) : out_(out) {}

    void Write(const SaveValue& root) {
        Begin(root);
        while (!open_.empty()) {
            Open& top = open_.back();
            if (const auto* list = std::get_if<SaveList>(&top.value->Value())) {
                if (top.next == list->size()) {
                    out_ += ']';
                    open_.pop_back();
                    continue;
                }
                if (top.next > 0) out_ += ',';
                Begin((*list)[top.next++]);  // may push, so `top` is not used after this
                continue;
            }
            const auto& map = std::get<SaveMap>(top.value->Value());
            if (top.next == map.Size()) {
                out_ += '}';
                open_.pop_back();
                continue;
            }
            if (top.next > 0) out_ += ',';
            const auto& [key, item] = *(map.begin() + static_cast<std::ptrdiff_t>(top.next++));
            WriteString(out_, key);
            out_ += ':';
            Begin(item);
        }
    }

private:
    struct Open {
        const SaveValue* value;  // a list or a map
        size_t next = 0;         // the next item to write
    };

    // Writes a plain value whole, or the opening bracket of a list or map and remembers it.
    void Begin(const SaveValue& value) {
        struct Visitor {
            Writer& w;
            const SaveValue& value;
            void operator()(std::monostate) const { w.out_ += "null"; }
            void operator()(bool b) const { w.out_ += b ? "true" : "false"; }
            void operator()(long long n) const { w.out_ += std::to_string(n); }
            void operator()(double d) const {
                if (!std::isfinite(d)) {
                    w.out_ += "null";  // JSON has no text for these
                    return;
                }
                w.out_ += host::FormatDouble(d);
            }
            void operator()(const std::string& s) const { WriteString(w.out_, s); }
            void operator()(const SaveList&) const {
                w.out_ += '[';
                w.open_.push_back({&value});
            }
            void operator()(const SaveMap&) const {
                w.out_ += '{';
                w.open_.push_back({&value});
            }
        };
        std::visit(Visitor{*this, value}, value.Value());
    }

    std::string& out_;
    std::vector<Open> open_;
};

}  // namespace

std::string Utilities::ConvertToJsonString(const SaveValue& data, bool addQuoteEscapes) {
    std::string json;
    Writer(json).Write(data);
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
