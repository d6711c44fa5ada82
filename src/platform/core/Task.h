#pragma once
// Timed sequences as C++20 coroutines. A Task is started by Component::startCoroutine and
// suspends on `co_await wait(seconds)`, `co_await nextFrame()`, `co_await waitUntil(pred)`
// or on another Task (which then runs to its end first). The owning component's death ends it.
#include <functional>
#include <utility>

#include "platform/core/CoroutineSupport.h"

namespace engine {

struct CoroutineState;

class Task {
public:
    struct promise_type {
        CoroutineState* state = nullptr;
        co::coroutine_handle<> continuation;

        Task get_return_object() { return Task(co::coroutine_handle<promise_type>::from_promise(*this)); }
        co::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            co::coroutine_handle<> await_suspend(co::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = co::coroutine_handle<promise_type>;

    Task() = default;
    explicit Task(Handle h) : handle_(h) {}
    Task(Task&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Task& operator=(Task&& o) noexcept {
        if (this != &o) {
            destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { destroy(); }

    bool valid() const { return static_cast<bool>(handle_); }
    bool done() const { return !handle_ || handle_.done(); }
    Handle handle() const { return handle_; }

    // Awaiting a Task runs it inside the caller's sequence until it ends.
    bool await_ready() const noexcept { return done(); }
    co::coroutine_handle<> await_suspend(co::coroutine_handle<promise_type> parent) noexcept;
    void await_resume() const noexcept {}

private:
    void destroy() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// What a suspended sequence waits for.
struct WaitSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h) const;
    void await_resume() const noexcept {}
};
struct WaitNextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h) const;
    void await_resume() const noexcept {}
};
struct WaitUntil {
    std::function<bool()> predicate;
    bool await_ready() const { return predicate(); }
    void await_suspend(Task::Handle h) const;
    void await_resume() const noexcept {}
};

inline WaitSeconds wait(double seconds) { return {seconds}; }
inline WaitNextFrame nextFrame() { return {}; }
inline WaitUntil waitUntil(std::function<bool()> predicate) { return {std::move(predicate)}; }

}  // namespace engine
