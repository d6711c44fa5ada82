#pragma once
// Waits on the real clock for something a server does: runs `step` (frames of one or more
// engines, polls of test clients) with a 1 ms pause between runs until `done` holds or `limit`
// of real time has passed, and says whether it held. Frames of a headless engine take almost no
// time while a server's answers take real time, so counting frames would wait too little.
#include <chrono>
#include <functional>
#include <thread>

namespace test {

inline bool untilOnClock(const std::function<bool()>& done, const std::function<void()>& step,
                         std::chrono::duration<double> limit) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::nanoseconds>(limit);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace test
