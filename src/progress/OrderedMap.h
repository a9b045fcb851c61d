#pragma once
// OrderedMap: a map that enumerates in the order keys were first added, so the progress record
// comes out in the order the player made it (a level's status sits where it was first
// completed). Lookups go through a hash index, so reading a record of 60,000 unfinished boards
// stays linear; removing shifts the entries after it (a completed level, one at a time).
#include <cstddef>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Larkspur::Tanglewire {

template <class K, class V>
class OrderedMap {
public:
    using Entry = std::pair<K, V>;

    V* Find(const K& key) {
        auto it = index_.find(key);
        return it != index_.end() ? &entries_[it->second].second : nullptr;
    }
    const V* Find(const K& key) const {
        auto it = index_.find(key);
        return it != index_.end() ? &entries_[it->second].second : nullptr;
    }
    bool Contains(const K& key) const { return index_.contains(key); }

    // The value under `key`, appended default-made when missing.
    V& operator[](const K& key) {
        if (V* found = Find(key)) return *found;
        return Append(key, V{});
    }
    // Appends; false (and nothing changes) when the key is there already.
    bool Add(K key, V value) {
        if (Contains(key)) return false;
        Append(std::move(key), std::move(value));
        return true;
    }
    // The entries after it keep their order.
    bool Remove(const K& key) {
        auto it = index_.find(key);
        if (it == index_.end()) return false;
        Erase(it);
        return true;
    }
    // Takes the value out, or a default-made one when the key is missing.
    V Take(const K& key) {
        auto it = index_.find(key);
        if (it == index_.end()) return V{};
        V value = std::move(entries_[it->second].second);
        Erase(it);
        return value;
    }
    void Clear() {
        entries_.clear();
        index_.clear();
    }

    size_t Size() const { return entries_.size(); }
    bool Empty() const { return entries_.empty(); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

private:
    V& Append(K key, V value) {
        index_.emplace(key, entries_.size());
        return entries_.emplace_back(std::move(key), std::move(value)).second;
    }
    void Erase(typename std::unordered_map<K, size_t>::iterator it) {
        const size_t at = it->second;
        index_.erase(it);
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(at));
        for (size_t i = at; i < entries_.size(); ++i) index_[entries_[i].first] = i;
    }

    std::vector<Entry> entries_;
    std::unordered_map<K, size_t> index_;  // key -> position in entries_
};

}  // namespace Larkspur::Tanglewire
