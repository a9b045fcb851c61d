#pragma once
// OrderedMap: a small map that enumerates in the order keys were first added, so the progress
// record comes out in the order the player made it (a level's status sits where it was first
// completed). Lookups are linear; the maps of one player's progress hold tens or hundreds of
// entries and are read a handful of times per level.
#include <algorithm>
#include <utility>
#include <vector>

namespace Larkspur::Tanglewire {

template <class K, class V>
class OrderedMap {
public:
    using Entry = std::pair<K, V>;

    V* Find(const K& key) {
        auto it = Locate(key);
        return it != entries_.end() ? &it->second : nullptr;
    }
    const V* Find(const K& key) const {
        auto it =
            std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.first == key; });
        return it != entries_.end() ? &it->second : nullptr;
    }
    bool Contains(const K& key) const { return Find(key) != nullptr; }

    // The value under `key`, appended default-made when missing.
    V& operator[](const K& key) {
        if (V* found = Find(key)) return *found;
        return entries_.emplace_back(key, V{}).second;
    }
    // Appends; false (and nothing changes) when the key is there already.
    bool Add(K key, V value) {
        if (Contains(key)) return false;
        entries_.emplace_back(std::move(key), std::move(value));
        return true;
    }
    // The entries after it keep their order.
    bool Remove(const K& key) {
        auto it = Locate(key);
        if (it == entries_.end()) return false;
        entries_.erase(it);
        return true;
    }
    // Takes the value out, or a default-made one when the key is missing.
    V Take(const K& key) {
        auto it = Locate(key);
        if (it == entries_.end()) return V{};
        V value = std::move(it->second);
        entries_.erase(it);
        return value;
    }
    void Clear() { entries_.clear(); }

    size_t Size() const { return entries_.size(); }
    bool Empty() const { return entries_.empty(); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

private:
    auto Locate(const K& key) {
        return std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.first == key; });
    }

    std::vector<Entry> entries_;
};

}  // namespace Larkspur::Tanglewire
