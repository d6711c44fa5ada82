#pragma once
// How often and how long a node sharing Redis waits: the defaults serve production; tests
// shorten them.
#include <chrono>

namespace kwrooms {

struct RedisTimings {
    std::chrono::milliseconds timeout{200};           // to connect, and for each command
    std::chrono::milliseconds heartbeat{1000};        // between heartbeats (and reconnection attempts)
    std::chrono::milliseconds nodeTtl{5000};          // a node without a heartbeat this long is dead
    std::chrono::milliseconds ticketLifetime{10000};  // a redirect's ticket is good this long
    std::chrono::milliseconds holdMargin{2000};       // a held seat outlives its ticket this long (clock skew)
};

}  // namespace kwrooms
