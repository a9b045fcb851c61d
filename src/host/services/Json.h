#pragma once
// Read-only view of a parsed JSON document. Every read is lenient: a missing key, an index out
// of range or a value of the wrong kind gives an invalid node or a zero value, never an
// exception, because save files and level files come from outside and must not crash the game.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace host {

class JsonNode {
public:
    // An invalid node ("nothing").
    JsonNode();

    // Deepest nesting of arrays and objects a document may have (the root counts as 1). Nothing
    // the game reads comes near it; a deeper text is damaged, and reading it must not run out of
    // stack.
    static constexpr int kMaxDepth = 64;

    // Object members keep their document order. Text that does not parse, or that nests deeper
    // than maxDepth, gives an invalid node. Linear in the text's length.
    static JsonNode Parse(std::string_view text, int maxDepth = kMaxDepth);

    // True when a node exists: the text parsed, the key was present, the index was in range.
    bool IsValid() const;
    bool IsNull() const;
    bool IsObject() const;
    bool IsArray() const;
    bool IsString() const;
    bool IsNumber() const;
    bool IsBool() const;

    // Invalid node when the key is missing or this is not an object.
    JsonNode operator[](std::string_view key) const;
    // Invalid node when the index is out of range or this is not an array.
    JsonNode operator[](size_t index) const;
    bool Has(std::string_view key) const;

    // Elements of an array or members of an object; 0 for anything else.
    size_t Count() const;
    // Object keys in document order; empty for anything else.
    std::vector<std::string> Keys() const;
    // Object members (key and value) in document order, in one pass: looking each key up again
    // would search the object once per key. Empty for anything else.
    std::vector<std::pair<std::string, JsonNode>> Members() const;

    // Number truncated toward zero and clamped to the int range; a numeric string reads the
    // same way; a bool reads as 1 or 0; anything else 0.
    int AsInt() const;
    // Number or numeric string; anything else 0.
    double AsDouble() const;
    // Bool; the strings "true" and "false"; a nonzero number; anything else false.
    bool AsBool() const;
    // A string's value; a number or bool as its JSON text; anything else "".
    std::string AsString() const;
    // The elements of an array; anything else gives an empty list.
    std::vector<JsonNode> AsArray() const;

private:
    // Points at one value inside a parsed document and keeps the whole document alive, so
    // copies and children are cheap. The value's type stays inside the .cpp to keep the JSON
    // library's headers out of every file that reads JSON.
    explicit JsonNode(std::shared_ptr<const void> value);

    std::shared_ptr<const void> value_;
};

}  // namespace host
