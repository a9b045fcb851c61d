/*
 * Turns JSON text into an immutable tree and reads it through lightweight node handles. The
 * library's parser sends its events to a builder, which assembles the tree in place; the finished
 * tree moves into shared storage. A node is a pointer to one value that shares ownership of the
 * whole tree, so a child stays usable after its parent node is gone. Each read checks the kind of
 * value first and falls back to an empty or zero result.
 */
#include "host/services/Json.h"

#include <climits>
#include <cmath>
#include <optional>
#include <system_error>
#include <unordered_map>
#include <utility>

#include <nlohmann/json.hpp>

#include "host/platform/NumberText.h"

namespace host {
namespace {

using Json = nlohmann::ordered_json;

// The cast is sound because the constructor that takes a pointer is private and the code here
// passes it only pointers to Json values. An empty pointer comes back as null, so check IsValid
// before dereferencing.
const Json* ValueOf(const std::shared_ptr<const void>& value) {
    return static_cast<const Json*>(value.get());
}

// Strings that hold a number ("42", "-3.9", "1e3") read as that number; anything with extra
// characters, leading blanks, or an infinite or NaN value does not count.
std::optional<double> NumberInString(const std::string& text) {
    if (text.empty()) {
        return std::nullopt;
    }
    double value = 0;
    if (!host::ParseFiniteNumber(text, value)) {
        return std::nullopt;
    }
    return value;
}

// The limits are tested before the cast because converting an out-of-range double to int is
// undefined. NaN needs its own test, since its comparisons with both limits are false. 3e9 gives
// INT_MAX and -3.9 gives -3.
int ClampToInt(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    if (value >= static_cast<double>(INT_MAX)) {
        return INT_MAX;
    }
    if (value <= static_cast<double>(INT_MIN)) {
        return INT_MIN;
    }
    return static_cast<int>(value);  // truncates toward zero
}

// Builds the document from the parser's events. Unlike the library's own builder it refuses
// containers nested deeper than asked, and it adds object members in constant time (the ordered
// object type searches every key it already has), so a file of 100,000 keys parses in linear
// time. A key given twice keeps its first place and its last value, as the library does.
class TreeBuilder {
public:
    explicit TreeBuilder(int maxDepth) : maxDepth_(maxDepth) {}

    // Empties the builder, so call it once, after the parse has succeeded.
    Json TakeRoot() { return std::move(root_); }

    // The parser calls the methods below as it reads; returning false from one stops it and makes
    // sax_parse return false.
    bool null() { return Add(Json(nullptr)); }
    bool boolean(bool value) { return Add(Json(value)); }
    bool number_integer(Json::number_integer_t value) { return Add(Json(value)); }
    bool number_unsigned(Json::number_unsigned_t value) { return Add(Json(value)); }
    bool number_float(Json::number_float_t value, const Json::string_t&) { return Add(Json(value)); }
    bool string(Json::string_t& value) { return Add(Json(std::move(value))); }
    bool binary(Json::binary_t&) { return false; }  // JSON text has none
    bool start_object(std::size_t) { return Open(Json::object()); }
    bool start_array(std::size_t) { return Open(Json::array()); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }
    // The key waits here until its value arrives. When that value is itself an object, Place uses
    // the key up before the first inner key overwrites it.
    bool key(Json::string_t& key) {
        pendingKey_ = std::move(key);
        return true;
    }
    // Returning false reports bad text through sax_parse's result instead of an exception.
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }

private:
    // Objects this small are searched; bigger ones get an index of their keys.
    static constexpr size_t kIndexFrom = 8;

    // One container that is still open. The pointer leads into the tree under root_ and owns
    // nothing.
    struct Frame {
        Json* value;
        std::unordered_map<std::string, size_t> keyIndex;  // object members by key, once indexed
    };

    // The depth is tested before anything is placed: with a limit of 64, a container arriving
    // while 63 are open is accepted, and one arriving while 64 are open ends the parse.
    bool Open(Json container) {
        if (static_cast<int>(open_.size()) >= maxDepth_) {
            return false;
        }
        Json* placed = Place(std::move(container));
        open_.push_back({placed, {}});
        return true;
    }
    // The container was put into its parent when it opened and filled there, so closing it only
    // drops the frame.
    bool Close() {
        open_.pop_back();
        return true;
    }
    bool Add(Json value) {
        Place(std::move(value));
        return true;
    }

    // Puts the value where the parser is: the root, the end of the open array, or the open
    // object under the pending key. Only the innermost container grows, so pointers to the
    // containers still open stay valid.
    Json* Place(Json value) {
        if (open_.empty()) {
            root_ = std::move(value);
            return &root_;
        }
        Frame& top = open_.back();
        if (top.value->is_array()) {
            auto& array = top.value->get_ref<Json::array_t&>();
            array.push_back(std::move(value));
            return &array.back();
        }
        auto& object = top.value->get_ref<Json::object_t&>();
        // Going through the underlying vector lets the code below append without the ordered map's
        // own search for the key.
        auto& members = static_cast<Json::object_t::Container&>(object);
        // An empty index means none has been built. It is built when a value arrives for an object
        // that already has eight members, and it is never empty after that.
        if (top.keyIndex.empty() && members.size() >= kIndexFrom) {
            for (size_t i = 0; i < members.size(); ++i) {
                top.keyIndex.emplace(members[i].first, i);
            }
        }
        std::optional<size_t> at;
        if (!top.keyIndex.empty()) {
            // Looks the key up and, if it is new, reserves the position the append below will
            // fill: with members 0 to 7 present, a new key is indexed as 8. The index takes a copy
            // of the key, because the member still needs the original.
            auto [found, added] = top.keyIndex.try_emplace(pendingKey_, members.size());
            if (!added) {
                at = found->second;
            }
        } else {
            at = FindMember(members, pendingKey_);
        }
        if (at) {
            // {"a":1,"b":2,"a":3} ends as a=3, b=2: only the value changes, so the positions in
            // the index stay right.
            members[*at].second = std::move(value);
            return &members[*at].second;
        }
        members.emplace_back(std::move(pendingKey_), std::move(value));
        return &members.back().second;
    }

    // Runs only while the object has fewer than eight members, so the cost per key stays bounded.
    static std::optional<size_t> FindMember(const Json::object_t::Container& members,
                                            const std::string& key) {
        for (size_t i = 0; i < members.size(); ++i) {
            if (members[i].first == key) {
                return i;
            }
        }
        return std::nullopt;
    }

    int maxDepth_;
    Json root_;
    // From the root to the innermost container; its size is the current nesting depth.
    std::vector<Frame> open_;
    std::string pendingKey_;
};

}  // namespace

JsonNode::JsonNode() = default;

JsonNode::JsonNode(std::shared_ptr<const void> value) : value_(std::move(value)) {}

// Empty text and text with anything but blanks after the first value also fail. A bare number or
// string is a valid document and uses no depth.
JsonNode JsonNode::Parse(std::string_view text, int maxDepth) {
    try {
        TreeBuilder builder(maxDepth);
        if (!Json::sax_parse(text.begin(), text.end(), &builder)) {
            return {};
        }
        // The tree gets its final address here and is const from now on, which keeps the pointers
        // held by child nodes valid.
        std::shared_ptr<const Json> document = std::make_shared<const Json>(builder.TakeRoot());
        return JsonNode(std::shared_ptr<const void>(std::move(document)));
    } catch (...) {
        // Only running out of memory gets here; a reader that cannot parse reports "nothing".
        return {};
    }
}

// A JSON null is a value and counts as valid; a missing key does not.
bool JsonNode::IsValid() const {
    return value_ != nullptr;
}
bool JsonNode::IsNull() const {
    return IsValid() && ValueOf(value_)->is_null();
}
bool JsonNode::IsObject() const {
    return IsValid() && ValueOf(value_)->is_object();
}
bool JsonNode::IsArray() const {
    return IsValid() && ValueOf(value_)->is_array();
}
bool JsonNode::IsString() const {
    return IsValid() && ValueOf(value_)->is_string();
}
// Tells how the value is stored: "42" in quotes is not a number here, although AsInt reads it as
// 42.
bool JsonNode::IsNumber() const {
    return IsValid() && ValueOf(value_)->is_number();
}
bool JsonNode::IsBool() const {
    return IsValid() && ValueOf(value_)->is_boolean();
}

JsonNode JsonNode::operator[](std::string_view key) const {
    if (!IsObject()) {
        return {};
    }
    const Json& object = *ValueOf(value_);
    auto found = object.find(key);
    if (found == object.end()) {
        return {};
    }
    // The child shares ownership of the whole document.
    return JsonNode(std::shared_ptr<const void>(value_, &*found));
}

JsonNode JsonNode::operator[](size_t index) const {
    if (!IsArray()) {
        return {};
    }
    const Json& array = *ValueOf(value_);
    // The library does not check the index of a const array, so the range has to be tested first.
    if (index >= array.size()) {
        return {};
    }
    return JsonNode(std::shared_ptr<const void>(value_, &array[index]));
}

// A key whose value is null counts as present.
bool JsonNode::Has(std::string_view key) const {
    return (*this)[key].IsValid();
}

size_t JsonNode::Count() const {
    // The library gives a plain number or string a size of 1, so other kinds are turned away
    // first.
    if (!IsArray() && !IsObject()) {
        return 0;
    }
    return ValueOf(value_)->size();
}

std::vector<std::string> JsonNode::Keys() const {
    std::vector<std::string> keys;
    if (!IsObject()) {
        return keys;
    }
    const Json& object = *ValueOf(value_);
    keys.reserve(object.size());
    for (auto it = object.begin(); it != object.end(); ++it) {
        keys.push_back(it.key());
    }
    return keys;
}

std::vector<std::pair<std::string, JsonNode>> JsonNode::Members() const {
    std::vector<std::pair<std::string, JsonNode>> members;
    if (!IsObject()) {
        return members;
    }
    const Json& object = *ValueOf(value_);
    members.reserve(object.size());
    for (auto it = object.begin(); it != object.end(); ++it) {
        members.emplace_back(it.key(), JsonNode(std::shared_ptr<const void>(value_, &it.value())));
    }
    return members;
}

int JsonNode::AsInt() const {
    if (!IsValid()) {
        return 0;
    }
    const Json& value = *ValueOf(value_);
    // Unsigned has to come before the integer test, which is true for unsigned values too. Read as
    // signed, 18446744073709551615 would turn into -1 instead of clamping to INT_MAX.
    if (value.is_number_unsigned()) {
        auto number = value.get<Json::number_unsigned_t>();
        return number > static_cast<Json::number_unsigned_t>(INT_MAX) ? INT_MAX : static_cast<int>(number);
    }
    if (value.is_number_integer()) {
        auto number = value.get<Json::number_integer_t>();
        if (number > INT_MAX) {
            return INT_MAX;
        }
        if (number < INT_MIN) {
            return INT_MIN;
        }
        return static_cast<int>(number);
    }
    if (value.is_number_float()) {
        return ClampToInt(value.get<double>());
    }
    if (value.is_boolean()) {
        return value.get<bool>() ? 1 : 0;
    }
    if (value.is_string()) {
        return ClampToInt(NumberInString(value.get_ref<const std::string&>()).value_or(0));
    }
    return 0;
}

// A bool reads as 0 here, unlike in AsInt. Integers beyond 2^53 may be rounded.
double JsonNode::AsDouble() const {
    if (!IsValid()) {
        return 0;
    }
    const Json& value = *ValueOf(value_);
    if (value.is_number()) {
        return value.get<double>();
    }
    if (value.is_string()) {
        return NumberInString(value.get_ref<const std::string&>()).value_or(0);
    }
    return 0;
}

bool JsonNode::AsBool() const {
    if (!IsValid()) {
        return false;
    }
    const Json& value = *ValueOf(value_);
    if (value.is_boolean()) {
        return value.get<bool>();
    }
    if (value.is_string()) {
        // The match is exact: "True" and "1" both read as false.
        return value.get_ref<const std::string&>() == "true";
    }
    if (value.is_number_unsigned()) {
        return value.get<Json::number_unsigned_t>() != 0;
    }
    if (value.is_number_integer()) {
        return value.get<Json::number_integer_t>() != 0;
    }
    if (value.is_number_float()) {
        return value.get<double>() != 0;
    }
    return false;
}

std::string JsonNode::AsString() const {
    if (!IsValid()) {
        return {};
    }
    const Json& value = *ValueOf(value_);
    if (value.is_string()) {
        return value.get<std::string>();
    }
    if (value.is_number() || value.is_boolean()) {
        // 42 gives "42" and a float 1.0 gives "1.0". A null falls through to the empty string, not
        // "null".
        return value.dump();
    }
    return {};
}

std::vector<JsonNode> JsonNode::AsArray() const {
    std::vector<JsonNode> elements;
    if (!IsArray()) {
        return elements;
    }
    const Json& array = *ValueOf(value_);
    elements.reserve(array.size());
    for (const Json& element : array) {
        elements.push_back(JsonNode(std::shared_ptr<const void>(value_, &element)));
    }
    return elements;
}

}  // namespace host
