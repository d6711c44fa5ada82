#pragma once
// One simulated player: connects from its source address, says hello, sits in a room (creating it,
// or joining one at random and creating its own when none is open), accepts the battle and, once
// told to, sends attack calls at the run's rate. It runs on its worker's thread only.
#include <chrono>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include <boost/asio/ip/address_v4.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/websocket/stream.hpp>

#include "platform/rooms/RoomFrame.h"

namespace kwload {

class LoadWorker;

class LoadClient {
public:
    enum class Role { Creator, Joiner };

    LoadClient(LoadWorker& worker, std::size_t slot, std::int32_t id, Role role,
               const boost::asio::ip::address_v4& source);

    void start();
    void startCalls();
    void stopCalls();

    std::size_t slot() const { return slot_; }
    Role role() const { return role_; }

private:
    using Error = boost::system::error_code;

    void onConnect(const Error& error);
    void onHandshake(const Error& error);
    void read();
    void onRead(const Error& error);
    void handle(const engine::RoomFrame& frame);
    void onJoined(const engine::RoomFrame& frame);
    void onRoomOfTwo();
    void onActorLeft();
    void onCall(const engine::RoomFrame& frame);
    void send(const engine::RoomFrame& frame);
    void writeNext();
    void scheduleCall();
    // Ends this client, counted under `what`; a refused connection is counted apart.
    void fail(const std::string& what, bool refused = false);

    LoadWorker& worker_;
    std::size_t slot_;
    std::int32_t id_;
    Role role_;
    boost::asio::ip::address_v4 source_;
    boost::beast::websocket::stream<boost::asio::ip::tcp::socket> socket_;
    boost::beast::flat_buffer incoming_;
    std::deque<std::vector<std::uint8_t>> outbox_;
    boost::asio::steady_timer callTimer_;
    std::chrono::steady_clock::time_point nextCall_;
    std::string serverReason_;  // of an error frame, told when the connection then closes
    bool welcomed_ = false;
    bool paired_ = false;
    bool calling_ = false;
    bool closed_ = false;
};

}  // namespace kwload
