#pragma once
// A map that keeps the most recently used entries and drops the oldest beyond its
// capacity (rendered text, rasterised art: both cost memory on the GPU).
#include <cstddef>
#include <functional>
#include <list>
#include <unordered_map>
#include <utility>

namespace engine {

template <class Key, class Value, class Hash = std::hash<Key>>
class LruCache {
public:
    explicit LruCache(std::size_t capacity) : capacity_(capacity > 0 ? capacity : 1) {}

    // Null when absent; a hit becomes the most recent entry.
    Value* find(const Key& key) {
        const auto it = index_.find(key);
        if (it == index_.end()) return nullptr;
        order_.splice(order_.begin(), order_, it->second);
        return &it->second->second;
    }

    Value& insert(const Key& key, Value value) {
        if (Value* existing = find(key)) {
            *existing = std::move(value);
            return *existing;
        }
        order_.emplace_front(key, std::move(value));
        index_[key] = order_.begin();
        while (order_.size() > capacity_) {
            index_.erase(order_.back().first);
            order_.pop_back();
        }
        return order_.front().second;
    }

    std::size_t size() const { return order_.size(); }
    void clear() {
        index_.clear();
        order_.clear();
    }

private:
    std::list<std::pair<Key, Value>> order_;  // most recent first
    std::unordered_map<Key, typename std::list<std::pair<Key, Value>>::iterator, Hash> index_;
    std::size_t capacity_;
};

}  // namespace engine
