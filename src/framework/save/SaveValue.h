#pragma once
// The values a saveable hands to the save file: maps that keep their keys in insertion order,
// lists, strings, bools and integers (plus doubles and null, written in their plain JSON form).
//
//   SaveMap record{{"star_amount", 3}, {"hints", std::vector<int>{}}};
//   record.Set("id", levelId);   // appended, or replaced where it stands
#include <concepts>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

namespace Larkspur {

class SaveValue;
using SaveList = std::vector<SaveValue>;

class SaveMap {
public:
    using Entry = std::pair<std::string, SaveValue>;

    SaveMap() = default;
    SaveMap(std::initializer_list<Entry> entries);

    // Appends the key, or replaces its value where it stands.
    void Set(std::string key, SaveValue value);
    // The value under `key`, appended as null when missing.
    SaveValue& operator[](std::string_view key);
    const SaveValue* Find(std::string_view key) const;
    bool Contains(std::string_view key) const;

    // Defined below SaveValue: the entries' type must be complete before any member touches them.
    size_t Size() const;
    bool Empty() const;
    std::vector<Entry>::const_iterator begin() const;
    std::vector<Entry>::const_iterator end() const;

    bool operator==(const SaveMap& other) const;

private:
    // Small maps (every record the game builds) are searched; from this size on the keys are
    // indexed, so a map read back from a file of 100,000 records is built in linear time.
    static constexpr size_t kIndexFrom = 8;

    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };

    // The entry's position, or -1.
    std::ptrdiff_t Locate(std::string_view key) const;
    // Appends a new key (not there yet) and keeps the index.
    SaveValue& Append(std::string key, SaveValue value);

    std::vector<Entry> entries_;
    std::unordered_map<std::string, size_t, KeyHash, std::equal_to<>> index_;  // empty while small
};

class SaveValue {
public:
    using Storage = std::variant<std::monostate, bool, long long, double, std::string, SaveList, SaveMap>;

    SaveValue() = default;
    SaveValue(bool value) : value_(value) {}
    template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char>) SaveValue(T value)
        : value_(static_cast<long long>(value)) {}
    template <std::floating_point T>
    SaveValue(T value) : value_(static_cast<double>(value)) {}
    SaveValue(char) = delete;  // a character is neither a number nor a string here
    SaveValue(const char* value) : value_(std::string(value)) {}
    SaveValue(std::string value) : value_(std::move(value)) {}
    SaveValue(std::string_view value) : value_(std::string(value)) {}
    SaveValue(SaveList value) : value_(std::move(value)) {}
    SaveValue(SaveMap value) : value_(std::move(value)) {}
    // Any vector becomes a list, item by item (so vectors of vectors of ints nest).
    template <class T>
    requires(!std::same_as<T, SaveValue>) SaveValue(const std::vector<T>& items)
        : value_(SaveList(items.begin(), items.end())) {}

    bool IsNull() const { return std::holds_alternative<std::monostate>(value_); }
    // The value as T, or nullptr when it holds another kind.
    template <class T>
    const T* Get() const {
        return std::get_if<T>(&value_);
    }
    const Storage& Value() const { return value_; }

    bool operator==(const SaveValue& other) const { return value_ == other.value_; }

private:
    Storage value_;
};

inline SaveMap::SaveMap(std::initializer_list<Entry> entries) {
    for (const Entry& e : entries) Set(e.first, e.second);
}

inline std::ptrdiff_t SaveMap::Locate(std::string_view key) const {
    if (!index_.empty()) {
        auto found = index_.find(key);
        return found != index_.end() ? static_cast<std::ptrdiff_t>(found->second) : -1;
    }
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].first == key) return static_cast<std::ptrdiff_t>(i);
    return -1;
}

inline SaveValue& SaveMap::Append(std::string key, SaveValue value) {
    if (index_.empty() && entries_.size() + 1 >= kIndexFrom)
        for (size_t i = 0; i < entries_.size(); ++i) index_.emplace(entries_[i].first, i);
    if (!index_.empty()) index_.emplace(key, entries_.size());
    return entries_.emplace_back(std::move(key), std::move(value)).second;
}

inline void SaveMap::Set(std::string key, SaveValue value) {
    if (std::ptrdiff_t at = Locate(key); at >= 0) {
        entries_[static_cast<size_t>(at)].second = std::move(value);
        return;
    }
    Append(std::move(key), std::move(value));
}

inline SaveValue& SaveMap::operator[](std::string_view key) {
    if (std::ptrdiff_t at = Locate(key); at >= 0) return entries_[static_cast<size_t>(at)].second;
    return Append(std::string(key), SaveValue());
}

inline const SaveValue* SaveMap::Find(std::string_view key) const {
    std::ptrdiff_t at = Locate(key);
    return at >= 0 ? &entries_[static_cast<size_t>(at)].second : nullptr;
}

inline bool SaveMap::Contains(std::string_view key) const {
    return Find(key) != nullptr;
}
inline size_t SaveMap::Size() const {
    return entries_.size();
}
inline bool SaveMap::Empty() const {
    return entries_.empty();
}
inline std::vector<SaveMap::Entry>::const_iterator SaveMap::begin() const {
    return entries_.begin();
}
inline std::vector<SaveMap::Entry>::const_iterator SaveMap::end() const {
    return entries_.end();
}

inline bool SaveMap::operator==(const SaveMap& other) const {
    return entries_ == other.entries_;
}

}  // namespace Larkspur
