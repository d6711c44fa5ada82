#pragma once
// The node's accept loop and its table of sessions, through which the hub reaches them.
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>

#include <chrono>
#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

#include "kwrooms/HubSink.h"

namespace kwrooms {

class RoomHub;
class Session;

class Listener : public HubSink {
public:
    // Throws boost::system::system_error when the address cannot be bound.
    Listener(boost::asio::io_context& io, const boost::asio::ip::tcp::endpoint& endpoint);

    void setHub(RoomHub& hub) { hub_ = &hub; }
    void start();
    // Stops accepting and cuts every connection.
    void stop();
    boost::asio::ip::tcp::endpoint localEndpoint() const { return acceptor_.local_endpoint(); }

    void send(ConnectionId id, const SharedBytes& bytes) override;
    void close(ConnectionId id, const std::string& reason) override;

    // From the sessions.
    void opened(ConnectionId id, const std::weak_ptr<Session>& session);
    void received(ConnectionId id, const std::uint8_t* data, std::size_t size);
    void closed(ConnectionId id);
    // Coarse, moved by each tick of the sweep: reads stamp it without asking the clock.
    std::chrono::steady_clock::time_point now() const { return now_; }

private:
    void accept();
    void sweep();
    std::shared_ptr<Session> find(ConnectionId id) const;

    boost::asio::io_context& io_;
    boost::asio::ip::tcp::acceptor acceptor_;
    boost::asio::steady_timer retry_;  // after an accept error (out of descriptors), wait a little
    boost::asio::steady_timer sweep_;  // every session's idle time-out, each once a second
    RoomHub* hub_ = nullptr;
    std::unordered_map<ConnectionId, std::weak_ptr<Session>> sessions_;
    std::vector<std::weak_ptr<Session>> swept_;  // the sweep's round, which it prunes as it goes
    std::size_t cursor_ = 0;
    ConnectionId nextId_ = 1;
    std::chrono::steady_clock::time_point now_ = std::chrono::steady_clock::now();
};

}  // namespace kwrooms
