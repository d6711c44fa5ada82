#pragma once
// The node's accept loop and its table of sessions, through which the hub reaches them.
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>

#include <memory>
#include <unordered_map>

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

private:
    void accept();
    std::shared_ptr<Session> find(ConnectionId id) const;

    boost::asio::io_context& io_;
    boost::asio::ip::tcp::acceptor acceptor_;
    boost::asio::steady_timer retry_;  // after an accept error (out of descriptors), wait a little
    RoomHub* hub_ = nullptr;
    std::unordered_map<ConnectionId, std::weak_ptr<Session>> sessions_;
    ConnectionId nextId_ = 1;
};

}  // namespace kwrooms
