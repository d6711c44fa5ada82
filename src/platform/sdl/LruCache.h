#pragma once
// A map that keeps the most recently used entries and drops the oldest beyond its capacity in
// entries or, where entries are given a size, in bytes (rendered text, rasterised art: both cost
// memory on the GPU). The newest entry is always kept, however large. A cache told where frames
// begin (`nextFrame`) also keeps, past its bytes, what the last two frames have used: a frame that
// draws more than the budget then holds its pictures for a while, instead of each picture pushing
// out the next one it needs and every frame making them all again.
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
        std::get<3>(*it->second) = frame_;
        return &std::get<1>(*it->second);
    }

    Value& insert(const Key& key, Value value, std::size_t bytes = 0) {
        if (const auto it = index_.find(key); it != index_.end()) {
            bytes_ -= std::get<2>(*it->second);
            order_.erase(it->second);
            index_.erase(it);
        }
        order_.emplace_front(key, std::move(value), bytes, frame_);
        index_[key] = order_.begin();
        bytes_ += bytes;
        while (order_.size() > capacity_ || (bytes_ > maxBytes_ && order_.size() > 1 && !usedLately(order_.back()))) {
            bytes_ -= std::get<2>(order_.back());
            index_.erase(std::get<0>(order_.back()));
            order_.pop_back();
        }
        return std::get<1>(order_.front());
    }

    // Entries used from now on belong to a new frame; those of earlier frames go first.
    void nextFrame() { ++frame_; }

    std::size_t size() const { return order_.size(); }
    // The sum of the sizes given to the entries kept.
    std::size_t bytes() const { return bytes_; }
    void clear() {
        index_.clear();
        order_.clear();
        bytes_ = 0;
    }

private:
    using Entry = std::tuple<Key, Value, std::size_t, unsigned long long>;  // size, frame of last use

    // Used by this frame or the one before: a frame's first new picture must not push out the
    // pictures it will draw next, which the frame before drew. Without frames, nothing is held.
    bool usedLately(const Entry& entry) const { return frame_ > 0 && std::get<3>(entry) + 1 >= frame_; }

    std::list<Entry> order_;  // most recent first
    std::unordered_map<Key, typename std::list<Entry>::iterator, Hash> index_;
    std::size_t capacity_;
    std::size_t maxBytes_;
    std::size_t bytes_ = 0;
    unsigned long long frame_ = 0;
};

}  // namespace engine
