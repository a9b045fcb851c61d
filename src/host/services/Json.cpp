/*
 * Parses JSON text into one immutable tree and reads it through small handles. Parse puts the tree
 * on the heap; indexing and AsArray then make handles that point at inner values but share
 * ownership of the whole tree. The As methods test the stored kind before converting, since the
 * library throws when a value is fetched as the wrong type. Failures travel as an empty pointer,
 * so chained lookups need no checks in between.
 */
#include "host/services/Json.h"

#include <climits>
#include <cmath>
#include <optional>
#include <system_error>

#include <nlohmann/json.hpp>

#include "host/platform/NumberText.h"

namespace host {
namespace {

using Json = nlohmann::ordered_json;

// The cast holds because the pointers stored in a node are null or come from a Json value. Callers
// check for null first, as the result is dereferenced.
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

}  // namespace

JsonNode::JsonNode() = default;

JsonNode::JsonNode(std::shared_ptr<const void> value) : value_(std::move(value)) {}

JsonNode JsonNode::Parse(std::string_view text) {
    try {
        Json parsed = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
        if (parsed.is_discarded()) {
            return {};
        }
        // The pointer is made with its real type and only then erased to void, so its control
        // block still destroys a Json.
        std::shared_ptr<const Json> document = std::make_shared<const Json>(std::move(parsed));
        return JsonNode(std::shared_ptr<const void>(std::move(document)));
    } catch (...) {
        // Only running out of memory gets here; a reader that cannot parse reports "nothing".
        return {};
    }
}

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
    // The library does not bounds-check indexing on a const array, so this test must come first.
    if (index >= array.size()) {
        return {};
    }
    return JsonNode(std::shared_ptr<const void>(value_, &array[index]));
}

bool JsonNode::Has(std::string_view key) const {
    // A key whose value is null still counts as present, because its node is valid.
    return (*this)[key].IsValid();
}

size_t JsonNode::Count() const {
    // The library reports size 1 for a plain number, string or bool, so those are turned away
    // here.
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

int JsonNode::AsInt() const {
    if (!IsValid()) {
        return 0;
    }
    const Json& value = *ValueOf(value_);
    // Unsigned comes first because is_number_integer is also true for unsigned values. Read as
    // signed, 18446744073709551615 would become -1 instead of clamping to INT_MAX.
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

double JsonNode::AsDouble() const {
    if (!IsValid()) {
        return 0;
    }
    const Json& value = *ValueOf(value_);
    // Covers integers and floats alike. Unlike in AsInt, a bool falls through to 0.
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
        // No truncation here, so 0.5 is true although AsInt gives 0 for it.
        return value.get<double>() != 0;
    }
    return false;
}

std::string JsonNode::AsString() const {
    if (!IsValid()) {
        return {};
    }
    const Json& value = *ValueOf(value_);
    // Strings are returned directly because dump would add quotes and escapes. Numbers are written
    // anew from their value, so 1.50 comes back as "1.5".
    if (value.is_string()) {
        return value.get<std::string>();
    }
    if (value.is_number() || value.is_boolean()) {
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
        // Each element holds the document too, so the list may outlive this node. The addresses
        // stay good because the tree is not changed after Parse.
        elements.push_back(JsonNode(std::shared_ptr<const void>(value_, &element)));
    }
    return elements;
}

}  // namespace host
