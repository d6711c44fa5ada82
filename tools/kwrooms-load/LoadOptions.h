#pragma once
// What one run of the load generator does. Every figure is bounded, and the server must be on
// loopback: this program is a way to load our own node, never anyone else's.
#include <cstdint>
#include <optional>
#include <string>

namespace kwload {

struct LoadOptions {
    static constexpr int kMaxClients = 60000;
    static constexpr int kMaxSeconds = 300;
    static constexpr int kMaxSources = 254;

    int clients = 100;
    int seconds = 10;      // of battle calls, after connecting and pairing
    int rampSeconds = 60;  // at most this long to connect and pair
    double rate = 2;       // battle calls per second per client
    std::string host = "127.0.0.1";
    std::uint16_t port = 0;
    int threads = 2;
    int sources = 4;    // 127.0.0.1 .. 127.0.0.K: each has its own ephemeral ports
    int serverPid = 0;  // 0: the server's CPU and memory are not measured
};

// True for an IPv4 address of 127.0.0.0/8 written as four numbers.
bool isLoopbackAddress(const std::string& host);

// Why the options cannot run, or nullopt when they can.
std::optional<std::string> problemWith(const LoadOptions& options);

}  // namespace kwload
