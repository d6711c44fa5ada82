/*
 * Runs one thread with its own io_context and the clients that live on it. Calls from the main
 * thread that touch clients are posted to that context, so the clients and tallies need no locks.
 * Set-ups pass through a window: each one that ends frees a place, and launchMore fills it with
 * the next client in order.
 */
#include "ServicesWorker.h"

#include <boost/asio/post.hpp>

namespace svload {

// The host header is built from server_, which is declared earlier and so already set. The work
// guard busy_ keeps io_.run() from returning while no connection has work pending.
ServicesWorker::ServicesWorker(const ServicesLoadOptions& options, ServicesCounters& counters,
                               boost::asio::ip::tcp::endpoint server, std::string runTag)
    : options_(options),
      counters_(counters),
      server_(std::move(server)),
      hostHeader_(server_.address().to_string() + ":" + std::to_string(server_.port())),
      runTag_(std::move(runTag)),
      busy_(io_.get_executor()),
      random_(std::random_device{}()) {}

// The thread must be joined first: destroying a joinable std::thread ends the program.
ServicesWorker::~ServicesWorker() { stop(); }

void ServicesWorker::addClient(int index, const boost::asio::ip::address_v4& source) {
    clients_.push_back(std::make_unique<ServicesClient>(*this, index, source));
}

void ServicesWorker::start() {
    // Queued before the thread exists, and run on it once io_.run() begins.
    boost::asio::post(io_, [this] { launchMore(); });
    thread_ = std::thread([this] { io_.run(); });
}

void ServicesWorker::launchMore() {
    // With 100 clients the first call starts 64, and the other 36 follow as set-ups end.
    while (settingUp_ < kSetupWindow && launched_ < clients_.size()) {
        ++settingUp_;
        clients_[launched_++]->start();
    }
}

void ServicesWorker::setupEnded() {
    --settingUp_;
    // From a handler of its own, so that a connection never starts inside another's handler.
    boost::asio::post(io_, [this] { launchMore(); });
}

std::int64_t ServicesWorker::randomScore() {
    return std::uniform_int_distribution<std::int64_t>(0, 1'000'000)(random_);
}

void ServicesWorker::recordAnswer(RequestKind kind, int status, std::uint64_t micros) {
    latencies_[static_cast<std::size_t>(kind)].record(micros);
    ++statuses_[status];
    ++counters_.answered;
}

void ServicesWorker::startMeasuring(ServicesClient::Clock::time_point start) {
    // The start time is captured by value because this function returns before the handler runs.
    boost::asio::post(io_, [this, start] {
        for (const auto& client : clients_) client->startMeasuring(start);
    });
}

void ServicesWorker::stopMeasuring() {
    boost::asio::post(io_, [this] {
        for (const auto& client : clients_) client->stopMeasuring();
    });
}

void ServicesWorker::stop() {
    // Handlers still queued are not run. A second call does no harm, as the thread is then no
    // longer joinable; the destructor relies on this after an explicit stop.
    io_.stop();
    if (thread_.joinable()) thread_.join();
}

}  // namespace svload
