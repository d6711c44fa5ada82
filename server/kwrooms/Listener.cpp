/*
 * Accepts TCP connections, starts a numbered Session on each, and carries events from the sessions
 * to the hub and messages from the hub to the sessions. Sessions are held by weak pointer, so an
 * id may lead to nothing, and a send or close for it is then dropped. The accept loop and the
 * sweep re-arm themselves with handlers that capture this, so the Listener must outlive them.
 */
#include "kwrooms/Listener.h"

#include <spdlog/spdlog.h>

#include <chrono>
#include <utility>

#include "kwrooms/RoomHub.h"
#include "kwrooms/Session.h"

namespace kwrooms {

Listener::Listener(boost::asio::io_context& io, const boost::asio::ip::tcp::endpoint& endpoint)
    : io_(io), acceptor_(io), retry_(io), sweep_(io) {
    acceptor_.open(endpoint.protocol());
    // Has to precede bind to have an effect on it.
    acceptor_.set_option(boost::asio::socket_base::reuse_address(true));
    acceptor_.bind(endpoint);
    acceptor_.listen(boost::asio::socket_base::max_listen_connections);
}

void Listener::start() {
    accept();
    sweep();
}

// A tenth of the sessions every tenth of a second, so that no tick holds up the relay for long.
void Listener::sweep() {
    constexpr std::size_t kSlices = 10;
    now_ = std::chrono::steady_clock::now();
    // With 25 sessions this is 25 / 10 + 1 = 3 a tick, so a round takes about nine ticks. The + 1
    // keeps lists shorter than ten from being skipped altogether.
    const std::size_t share = swept_.size() / kSlices + 1;
    for (std::size_t visited = 0; visited < share && !swept_.empty(); ++visited) {
        if (cursor_ >= swept_.size()) cursor_ = 0;
        if (const auto session = swept_[cursor_].lock()) {
            session->sweep(now_);
            ++cursor_;
        } else {
            // The last entry fills the gap and the cursor stays put, so the entry moved in is
            // looked at next. If the gap was at the end, the cursor wraps to 0.
            swept_[cursor_] = std::move(swept_.back());
            swept_.pop_back();
        }
    }
    sweep_.expires_after(std::chrono::milliseconds(1000 / kSlices));
    sweep_.async_wait([this](const boost::system::error_code& waited) {
        // A cancelled wait arrives with an error set, which ends the chain.
        if (!waited) sweep();
    });
}

void Listener::stop() {
    boost::system::error_code ignored;
    acceptor_.close(ignored);
    retry_.cancel();
    sweep_.cancel();
    for (auto& [id, weak] : sessions_)
        if (const auto session = weak.lock()) session->cut();
}

void Listener::accept() {
    acceptor_.async_accept(io_, [this](const boost::system::error_code& error, boost::asio::ip::tcp::socket socket) {
        // Closing the acceptor in stop ends the loop here, before another accept is started.
        if (error == boost::asio::error::operation_aborted || !acceptor_.is_open()) return;
        if (error) {
            // Out of descriptors or memory: the pending connection stays queued; try again soon.
            spdlog::warn("kwrooms: accepting failed: {}", error.message());
            retry_.expires_after(std::chrono::milliseconds(100));
            retry_.async_wait([this](const boost::system::error_code& waited) {
                if (!waited) accept();
            });
            return;
        }
        // No shared pointer is kept here: the table gets only a weak one, through opened.
        std::make_shared<Session>(std::move(socket), nextId_++, *this)->start();
        accept();
    });
}

void Listener::send(ConnectionId id, const SharedBytes& bytes) {
    if (const auto session = find(id)) session->send(bytes);
}

void Listener::close(ConnectionId id, const std::string&) {
    if (const auto session = find(id)) session->close();
}

// The session enters the table before the hub hears of it, so the hub can already send to this id
// from onOpen.
void Listener::opened(ConnectionId id, const std::weak_ptr<Session>& session) {
    sessions_.emplace(id, session);
    swept_.push_back(session);
    if (hub_) hub_->onOpen(id);
}

void Listener::received(ConnectionId id, const std::uint8_t* data, std::size_t size) {
    if (hub_) hub_->onFrame(id, data, size);
}

// Erased first, so anything the hub sends to this id during onClose goes nowhere. The entry in
// swept_ stays until the sweep finds it expired.
void Listener::closed(ConnectionId id) {
    sessions_.erase(id);
    if (hub_) hub_->onClose(id);
}

std::shared_ptr<Session> Listener::find(ConnectionId id) const {
    const auto found = sessions_.find(id);
    return found == sessions_.end() ? nullptr : found->second.lock();
}

}  // namespace kwrooms
