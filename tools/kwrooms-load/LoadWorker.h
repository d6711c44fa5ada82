#pragma once
// One thread of the load generator and the clients it runs. Clients come in pairs (a creator and
// the joiner launched once the creator sits in its room), so that joiners find open rooms; at most
// a window of connections are being set up at a time, so that the server's accept queue is not
// overrun. Everything a client touches lives on this thread; the main thread only reads the
// shared counters, and the latencies and failures once the worker has stopped.
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>

#include <cstddef>
#include <deque>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "LatencyHistogram.h"
#include "LoadClient.h"
#include "LoadCounters.h"
#include "LoadOptions.h"

namespace kwload {

class LoadWorker {
public:
    LoadWorker(const LoadOptions& options, LoadCounters& counters, boost::asio::ip::tcp::endpoint server);
    ~LoadWorker();
    LoadWorker(const LoadWorker&) = delete;
    LoadWorker& operator=(const LoadWorker&) = delete;

    // Before `start`: a creator and, when `withJoiner`, the joiner that follows it.
    void addPair(std::int32_t firstId, bool withJoiner, const boost::asio::ip::address_v4& creatorSource,
                 const boost::asio::ip::address_v4& joinerSource);
    void start();
    void startCalls();
    void stopCalls();
    // Stops the thread; the clients' connections close when the worker is destroyed.
    void stop();

    // Read once stopped.
    const LatencyHistogram& latencies() const { return latencies_; }
    const std::map<std::string, int>& failures() const { return failures_; }

    // For the clients, on this worker's thread.
    boost::asio::io_context& io() { return io_; }
    const LoadOptions& options() const { return options_; }
    LoadCounters& counters() { return counters_; }
    const boost::asio::ip::tcp::endpoint& server() const { return server_; }
    std::mt19937_64& random() { return random_; }
    void recordLatency(std::uint64_t micros) { latencies_.record(micros); }
    void tally(const std::string& failure) { ++failures_[failure]; }
    void connectEnded();
    void seated(const LoadClient& client);

private:
    static constexpr int kConnectWindow = 128;

    void launchMore();
    void forEachClient(void (LoadClient::*operation)());

    const LoadOptions& options_;
    LoadCounters& counters_;
    boost::asio::ip::tcp::endpoint server_;
    boost::asio::io_context io_;
    boost::asio::executor_work_guard<boost::asio::io_context::executor_type> busy_;
    std::vector<std::unique_ptr<LoadClient>> clients_;
    std::vector<bool> launched_;
    std::deque<std::size_t> waiting_;
    int connecting_ = 0;
    std::mt19937_64 random_;
    LatencyHistogram latencies_;
    std::map<std::string, int> failures_;
    std::thread thread_;
};

}  // namespace kwload
