// The local-network session on loopback: a command's time from the client's send to the host's
// handler, the whole route back to the client's client call, and the memory a host and client add.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "Samples.h"
#include "support/TestAssets.h"

#include "platform/engine/Engine.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/net/LanSession.h"

namespace {

using Clock = std::chrono::steady_clock;

// Under the transport's flood limit, so that the client is never dropped.
constexpr auto kSendInterval = std::chrono::milliseconds(7);
constexpr int kSamples = 500;

double residentMb() {
    std::ifstream statm("/proc/self/statm");
    long total = 0;
    long resident = 0;
    statm >> total >> resident;
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// A headless engine and its session, polled directly: a frame would add its own wait to the figure.
struct Device {
    std::unique_ptr<engine::Engine> engine =
        std::make_unique<engine::Engine>(std::make_unique<engine::HeadlessBackend>(), test::checkoutAssets());
    engine::LanSession* session = nullptr;

    engine::LanSession& open() {
        auto scope = engine->enter();
        session = &engine::LanSession::current();
        return *session;
    }
    void poll() {
        auto scope = engine->enter();
        session->poll();
    }
};

void pollUntil(Device& a, Device& b, const std::function<bool()>& done) {
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (Clock::now() > deadline) throw std::runtime_error("the loopback session did not answer");
        a.poll();
        b.poll();
    }
}

void BM_LanSessionCommandLatency(benchmark::State& state) {
    Device host;
    Device client;
    const double before = residentMb();
    engine::LanSession& h = host.open();
    engine::LanSession& c = client.open();
    Clock::time_point sent{};
    bench::Samples toHost;
    bench::Samples route;
    bool arrived = false;
    bool back = false;
    h.registerCommand("CmdPing", [&](engine::LanNetId sender, const engine::LanArguments& arguments) {
        toHost.add(msSince(sent));
        arrived = true;
        h.sendClientCall(sender, "RpcPing", arguments);
    });
    // Both devices register every name, as the game does; each runs only its side's handlers.
    h.registerClientCall("RpcPing", [](engine::LanNetId, const engine::LanArguments&) {});
    c.registerCommand("CmdPing", [](engine::LanNetId, const engine::LanArguments&) {});
    c.registerClientCall("RpcPing", [&](engine::LanNetId, const engine::LanArguments&) {
        route.add(msSince(sent));
        back = true;
    });
    h.settings.networkPort = 0;
    if (!h.StartHost()) throw std::runtime_error("cannot host on loopback");
    c.settings.networkAddress = "127.0.0.1";
    c.settings.networkPort = h.listeningPort();
    c.StartClient();
    pollUntil(host, client, [&] { return c.players().size() == 2; });
    const double after = residentMb();

    for (auto _ : state) {
        for (int i = 0; i < kSamples; ++i) {
            arrived = back = false;
            sent = Clock::now();
            c.sendCommand("CmdPing", {std::string("K3Q5"), -1, 12345, -7, 99});
            pollUntil(host, client, [&] { return arrived && back; });
            while (Clock::now() - sent < kSendInterval) client.poll();
        }
    }
    state.counters["to_host_p50_ms"] = toHost.percentile(0.50);
    state.counters["to_host_p99_ms"] = toHost.percentile(0.99);
    state.counters["route_p50_ms"] = route.percentile(0.50);
    state.counters["route_p99_ms"] = route.percentile(0.99);
    state.counters["route_max_ms"] = route.max();
    state.counters["session_pair_rss_MB"] = after - before;
}
BENCHMARK(BM_LanSessionCommandLatency)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
