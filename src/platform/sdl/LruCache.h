#pragma once
// A map that keeps the most recently used entries and drops the oldest beyond its capacity in
// entries or, where entries are given a size, in bytes (rendered text, rasterised art: both cost
// memory on the GPU). The newest entry is always kept, however large.
#include <cstddef>
#include <functional>
#include <limits>
#include <list>
#include <tuple>
#include <unordered_map>
#include <utility>

namespace engine {

template <class Key, class Value, class Hash = std::hash<Key>>
class LruCache {
public:
    explicit LruCache(std::size_t capacity, std::size_t maxBytes = std::numeric_limits<std::size_t>::max())
        : capacity_(capacity > 0 ? capacity : 1), maxBytes_(maxBytes) {}

    // Null when absent; a hit becomes the most recent entry.
    Value* find(const Key& key) {
        const auto it = index_.find(key);
        if (it == index_.end()) return nullptr;
        order_.splice(order_.begin(), order_, it->second);
        return &std::get<1>(*it->second);
    }

    Value& insert(const Key& key, Value value, std::size_t bytes = 0) {
        if (const auto it = index_.find(key); it != index_.end()) {
            bytes_ -= std::get<2>(*it->second);
            order_.erase(it->second);
            index_.erase(it);
        }
        order_.emplace_front(key, std::move(value), bytes);
        index_[key] = order_.begin();
        bytes_ += bytes;
        while (order_.size() > capacity_ || (bytes_ > maxBytes_ && order_.size() > 1)) {
            bytes_ -= std::get<2>(order_.back());
            index_.erase(std::get<0>(order_.back()));
            order_.pop_back();
        }
        return std::get<1>(order_.front());
    }

    std::size_t size() const { return order_.size(); }
    // The sum of the sizes given to the entries kept.
    std::size_t bytes() const { return bytes_; }
    void clear() {
        index_.clear();
        order_.clear();
        bytes_ = 0;
    }

private:
    using Entry = std::tuple<Key, Value, std::size_t>;  // the size last
    std::list<Entry> order_;                            // most recent first
    std::unordered_map<Key, typename std::list<Entry>::iterator, Hash> index_;
    std::size_t capacity_;
    std::size_t maxBytes_;
    std::size_t bytes_ = 0;
};

}  // namespace engine
