#pragma once
// A list of listeners called in the order they were added (a button's click, a value change).
#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;

    int addListener(Listener fn) {
        listeners_.push_back({++lastId_, std::move(fn)});
        return lastId_;
    }
    void removeListener(int id) {
        for (auto& l : listeners_)
            if (l.id == id) l.fn = nullptr;
    }
    void removeAllListeners() {
        for (auto& l : listeners_) l.fn = nullptr;
    }
    // Listeners added while invoking run from the next invoke on.
    void invoke(Args... args) {
        const std::size_t count = listeners_.size();
        for (std::size_t i = 0; i < count; ++i)
            if (auto fn = listeners_[i].fn) fn(args...);
        compact();
    }
    std::size_t listenerCount() const {
        std::size_t n = 0;
        for (const auto& l : listeners_) n += l.fn ? 1 : 0;
        return n;
    }

private:
    struct Entry {
        int id;
        Listener fn;
    };
    void compact() {
        std::erase_if(listeners_, [](const Entry& e) { return !e.fn; });
    }
    std::vector<Entry> listeners_;
    int lastId_ = 0;
};

}  // namespace engine
