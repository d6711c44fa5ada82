#pragma once
// One client's WebSocket: the handshake, one read at a time, and a bounded queue of shared frames
// to write. Idle connections are the common case, so
// it holds nothing large of its own. Beast's stream times out the handshake; once open, the
// listener's once-a-second sweep pings a silent peer and closes it when it stays silent, so that a
// frame read costs no timer of its own.
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/websocket/stream.hpp>

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kwrooms/HubSink.h"

namespace kwrooms {

class Listener;

class Session : public std::enable_shared_from_this<Session> {
public:
    static constexpr std::size_t kMaxQueuedBytes = 64 * 1024;

    Session(boost::asio::ip::tcp::socket socket, ConnectionId id, Listener& listener);

    void start();
    void send(const SharedBytes& bytes);
    // Closes the WebSocket once the queue has gone out.
    void close();
    // Cuts the connection at once, with the reason logged.
    void drop(const std::string& reason);
    // Cuts it without a word (the node stops).
    void cut();
    // From the listener's sweep: `now` is its coarse clock, as the reads stamp it.
    void sweep(std::chrono::steady_clock::time_point now);

private:
    void onAccept(const boost::system::error_code& error);
    void read();
    void onRead(const boost::system::error_code& error, std::size_t bytes);
    void deliver(const std::uint8_t* data, std::size_t size);
    void write();
    void onWrite(const boost::system::error_code& error);
    void closeNow();
    void end();

    boost::beast::websocket::stream<boost::asio::ip::tcp::socket, false> ws_;
    // A waiting read points at `head_`, so an idle connection holds no read buffer; most frames fit
    // in it whole, and a longer one grows `rest_` only while it arrives.
    std::array<std::uint8_t, 96> head_{};
    std::vector<std::uint8_t> rest_;
    std::size_t restUsed_ = 0;
    std::vector<SharedBytes> queue_;  // front is being written
    std::size_t queuedBytes_ = 0;
    ConnectionId id_;
    Listener& listener_;
    std::chrono::steady_clock::time_point heard_;  // the last frame, ping or pong from the peer
    bool pinging_ = false;
    bool open_ = false;     // the hub knows this connection
    bool closing_ = false;  // no more frames go out
    bool ended_ = false;
};

}  // namespace kwrooms
