#pragma once
// The run's tallies, written by every worker thread and read by the main thread while it runs.
#include <atomic>
#include <cstdint>

namespace kwload {

struct LoadCounters {
    std::atomic<int> connected{0};      // welcomed by the server
    std::atomic<int> refused{0};        // TCP connection refused
    std::atomic<int> connectFailed{0};  // any other failure before the welcome
    std::atomic<int> closedEarly{0};    // the connection ended before the run did
    std::atomic<int> paired{0};         // in a room of two, now
    std::atomic<int> acceptedRooms{0};  // rooms whose master heard the other side accept
    std::atomic<int> joinRandomFailed{0};
    std::atomic<int> partnerLeft{0};
    std::atomic<int> undecodable{0};         // frames from the server this codec refuses
    std::atomic<std::uint64_t> sent{0};      // battle calls
    std::atomic<std::uint64_t> received{0};  // battle calls relayed to the other side

    // Every client has either failed or is through the welcome: the connecting part is over.
    int settled() const { return connected + refused + connectFailed; }
};

}  // namespace kwload
