#pragma once
// A dictionary that keeps insertion order, for registries whose walk order matters
// (cells row-major, a layout in the order its units were recorded).
#include <cstddef>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

template <class K, class V, class Hash = std::hash<K>>
class OrderedMap {
public:
    using Entry = std::pair<K, V>;

    bool contains(const K& key) const { return index_.count(key) != 0; }
    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    void clear() {
        entries_.clear();
        index_.clear();
    }

    // Inserts or replaces; a new key goes last.
    V& set(const K& key, V value) {
        auto it = index_.find(key);
        if (it != index_.end()) return entries_[it->second].second = std::move(value);
        index_.emplace(key, entries_.size());
        entries_.emplace_back(key, std::move(value));
        return entries_.back().second;
    }
    // Adds a key once; false when it exists already.
    bool add(const K& key, V value) {
        if (contains(key)) return false;
        set(key, std::move(value));
        return true;
    }
    V& operator[](const K& key) {
        auto it = index_.find(key);
        if (it != index_.end()) return entries_[it->second].second;
        return set(key, V{});
    }
    const V* find(const K& key) const {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &entries_[it->second].second;
    }
    V* find(const K& key) {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &entries_[it->second].second;
    }
    bool erase(const K& key) {
        auto it = index_.find(key);
        if (it == index_.end()) return false;
        const std::size_t at = it->second;
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(at));
        index_.erase(it);
        for (auto& [k, i] : index_)
            if (i > at) --i;
        return true;
    }

    auto begin() { return entries_.begin(); }
    auto end() { return entries_.end(); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

private:
    std::vector<Entry> entries_;
    std::unordered_map<K, std::size_t, Hash> index_;
};

}  // namespace engine
