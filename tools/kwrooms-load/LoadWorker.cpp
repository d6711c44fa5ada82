/*
 * Runs a set of clients on one thread and paces how they connect. Slots wait in a queue:
 * launchMore starts them while the window has room, connectEnded frees a place, and seated puts a
 * creator's joiner at the front. Once the thread runs, work for the clients is posted to its
 * io_context, so they need no locks.
 */
#include "LoadWorker.h"

#include <boost/asio/post.hpp>

namespace kwload {

// busy_ keeps io_.run() from returning while no handler is pending; only stop ends the loop.
LoadWorker::LoadWorker(const LoadOptions& options, LoadCounters& counters, boost::asio::ip::tcp::endpoint server)
    : options_(options),
      counters_(counters),
      server_(std::move(server)),
      busy_(io_.get_executor()),
      random_(std::random_device{}()) {}

LoadWorker::~LoadWorker() { stop(); }

void LoadWorker::addPair(std::int32_t firstId, bool withJoiner, const boost::asio::ip::address_v4& creatorSource,
                         const boost::asio::ip::address_v4& joinerSource) {
    clients_.push_back(
        std::make_unique<LoadClient>(*this, clients_.size(), firstId, LoadClient::Role::Creator, creatorSource));
    // The joiner takes the slot right after its creator, which is how seated finds it. Only the
    // last pair added may therefore lack a joiner.
    if (withJoiner)
        clients_.push_back(
            std::make_unique<LoadClient>(*this, clients_.size(), firstId + 1, LoadClient::Role::Joiner, joinerSource));
}

void LoadWorker::start() {
    launched_.assign(clients_.size(), false);
    for (const auto& client : clients_)
        if (client->role() == LoadClient::Role::Creator) waiting_.push_back(client->slot());
    boost::asio::post(io_, [this] { launchMore(); });
    thread_ = std::thread([this] { io_.run(); });
}

void LoadWorker::launchMore() {
    while (connecting_ < kConnectWindow && !waiting_.empty()) {
        const std::size_t slot = waiting_.front();
        waiting_.pop_front();
        // A slot may be queued more than once; the mark keeps its client from starting twice.
        if (launched_[slot]) continue;
        launched_[slot] = true;
        ++connecting_;
        clients_[slot]->start();
    }
}

void LoadWorker::connectEnded() {
    --connecting_;
    // Launched from a handler of its own, so that a client never starts inside another's handler.
    boost::asio::post(io_, [this] { launchMore(); });
}

void LoadWorker::seated(const LoadClient& client) {
    const std::size_t partner = client.slot() + 1;
    if (client.role() != LoadClient::Role::Creator || partner >= clients_.size()) return;
    // Ahead of the creators still waiting: a room waiting for its joiner is the one to fill next.
    waiting_.push_front(partner);
    boost::asio::post(io_, [this] { launchMore(); });
}

void LoadWorker::forEachClient(void (LoadClient::*operation)()) {
    boost::asio::post(io_, [this, operation] {
        for (const auto& client : clients_) (client.get()->*operation)();
    });
}

void LoadWorker::startCalls() { forEachClient(&LoadClient::startCalls); }

void LoadWorker::stopCalls() { forEachClient(&LoadClient::stopCalls); }

// May be called again, as the destructor does, because the thread is joined only once. It must not
// run on the worker's own thread, which cannot join itself.
void LoadWorker::stop() {
    io_.stop();
    if (thread_.joinable()) thread_.join();
}

}  // namespace kwload
