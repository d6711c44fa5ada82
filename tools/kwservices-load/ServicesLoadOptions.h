#pragma once
// What one run of kwservices-load does. Every figure is bounded, and the server must be on
// loopback: this program loads our own kwservices, never anyone else's.
#include <cstdint>
#include <optional>
#include <string>

namespace svload {

// saves: each connection commits its saved game, with the version it got back; reads: each
// reads the experience leaderboard (top 10 and two neighbours); mixed: each alternates the two.
enum class Workload { Saves, Reads, Mixed };

struct ServicesLoadOptions {
    static constexpr int kMaxConnections = 5000;
    static constexpr int kMaxSeconds = 300;  // set-up and measurement together
    static constexpr int kMaxPlayers = 100000;
    static constexpr int kMaxSources = 254;
    static constexpr double kMaxRate = 1e6;

    Workload workload = Workload::Saves;
    int connections = 50;
    int seconds = 10;       // measured
    int setupSeconds = 60;  // at most this long to connect and create the accounts
    double rate = 0;        // requests per second over all connections; 0: each as fast as it is answered
    int players = 1000;     // scores on the board before a run that reads it
    std::string host = "127.0.0.1";
    std::uint16_t port = 0;
    int threads = 2;
    int sources = 1;    // 127.0.0.1 .. 127.0.0.K: the server's per-address limits apply to each
    int serverPid = 0;  // 0: the server's CPU is not measured

    bool readsBoard() const { return workload != Workload::Saves; }
};

const char* nameOf(Workload workload);
std::optional<Workload> workloadNamed(const std::string& name);

// Why the options cannot run, or nullopt when they can.
std::optional<std::string> problemWith(const ServicesLoadOptions& options);

}  // namespace svload
