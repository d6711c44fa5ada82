#pragma once
// One thread of the load generator and the connections it runs. At most a window of connections
// are in their set-up at a time, so that neither the server's accept queue nor its password
// hashing is flooded; the others wait their turn. Everything a connection touches lives on this
// thread; the main thread reads only the shared counters while it runs, and the latencies and
// tallies once the worker has stopped.
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>

#include "LatencyHistogram.h"
#include "ServicesClient.h"
#include "ServicesCounters.h"
#include "ServicesLoadOptions.h"
#include "ServicesRequests.h"

namespace svload {

class ServicesWorker {
public:
    ServicesWorker(const ServicesLoadOptions& options, ServicesCounters& counters,
                   boost::asio::ip::tcp::endpoint server, std::string runTag);
    ~ServicesWorker();
    ServicesWorker(const ServicesWorker&) = delete;
    ServicesWorker& operator=(const ServicesWorker&) = delete;

    // Before `start`.
    void addClient(int index, const boost::asio::ip::address_v4& source);
    void start();
    void startMeasuring(ServicesClient::Clock::time_point start);
    void stopMeasuring();
    // Stops the thread; the connections close when the worker is destroyed.
    void stop();

    // Read once stopped.
    const kwload::LatencyHistogram& latencies(RequestKind kind) const {
        return latencies_[static_cast<std::size_t>(kind)];
    }
    const std::map<int, std::uint64_t>& statuses() const { return statuses_; }
    const std::map<int, std::uint64_t>& setupStatuses() const { return setupStatuses_; }
    const std::map<std::string, int>& failures() const { return failures_; }

    // For the connections, on this worker's thread.
    boost::asio::io_context& io() { return io_; }
    const ServicesLoadOptions& options() const { return options_; }
    ServicesCounters& counters() { return counters_; }
    const boost::asio::ip::tcp::endpoint& server() const { return server_; }
    const std::string& hostHeader() const { return hostHeader_; }
    const std::string& runTag() const { return runTag_; }
    std::string password() const { return "load-password-" + runTag_; }
    std::mt19937_64& random() { return random_; }
    std::int64_t randomScore();
    void recordAnswer(RequestKind kind, int status, std::uint64_t micros);
    void countSetupStatus(int status) { ++setupStatuses_[status]; }
    void tally(const std::string& failure) { ++failures_[failure]; }
    void setupEnded();

private:
    static constexpr int kSetupWindow = 64;

    void launchMore();

    const ServicesLoadOptions& options_;
    ServicesCounters& counters_;
    boost::asio::ip::tcp::endpoint server_;
    std::string hostHeader_;
    std::string runTag_;
    boost::asio::io_context io_;
    boost::asio::executor_work_guard<boost::asio::io_context::executor_type> busy_;
    std::vector<std::unique_ptr<ServicesClient>> clients_;
    std::size_t launched_ = 0;
    int settingUp_ = 0;
    std::mt19937_64 random_;
    std::array<kwload::LatencyHistogram, kRequestKinds> latencies_;
    std::map<int, std::uint64_t> statuses_;
    std::map<int, std::uint64_t> setupStatuses_;
    std::map<std::string, int> failures_;
    std::thread thread_;
};

}  // namespace svload
