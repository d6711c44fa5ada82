#pragma once
// The run's tallies, written by every worker thread and read by the main thread while it runs.
#include <atomic>
#include <cstdint>

namespace svload {

struct ServicesCounters {
    std::atomic<int> ready{0};                 // connected, account made, board scores posted
    std::atomic<int> setupFailed{0};           // gave up before being ready
    std::atomic<int> closedEarly{0};           // ready, then the connection ended before the run did
    std::atomic<int> accounts{0};              // created in the set-up
    std::atomic<int> scores{0};                // posted in the set-up
    std::atomic<int> extraPlayers{0};          // board players still to create beyond one per connection
    std::atomic<int> reconnects{0};            // new connections after the server closed one
    std::atomic<std::uint64_t> answered{0};    // measured requests answered, any status
    std::atomic<std::uint64_t> keptStored{0};  // commits whose answer kept the stored copy

    // Every connection is ready or has given up: the set-up is over.
    int settled() const { return ready + setupFailed; }
};

}  // namespace svload
