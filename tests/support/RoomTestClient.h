#pragma once
// A small blocking room-service client for tests: it connects to a kwrooms node on loopback,
// sends frames (or raw bytes, for hostile cases) and waits for what comes back with a time-out.
// Frames that arrive are kept in order until taken; the game's own client is RoomService.
//
//   test::RoomTestClient a(node.port());
//   a.hello();                                  // welcome's actor, 0 when refused
//   a.createRoom("r");                          // true once joined
//   a.send(test::roomCall(3, "RpcSendRevenge", engine::RoomCallTarget::Others));
//   auto f = b.receive(engine::RoomFrameKind::Call);
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/websocket/stream.hpp>

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/rooms/RoomFrame.h"

namespace test {

engine::RoomFrame roomCall(std::int32_t object, const std::string& name, engine::RoomCallTarget target,
                           std::vector<engine::RoomValue> args = {});
engine::RoomFrame roomFrame(engine::RoomFrameKind kind);

class RoomTestClient {
public:
    static constexpr std::chrono::milliseconds kWait{3000};

    // Connects and opens the WebSocket; connected() says whether that worked.
    explicit RoomTestClient(std::uint16_t port, const std::string& host = "127.0.0.1");
    ~RoomTestClient();
    RoomTestClient(const RoomTestClient&) = delete;
    RoomTestClient& operator=(const RoomTestClient&) = delete;

    bool connected() const { return connected_; }
    // Sends hello and waits for welcome: this client's actor, or 0 when none came.
    std::int32_t hello(const std::string& region = "eu", const std::string& version = "1.0a",
                       const std::string& ticket = "");
    std::int32_t actor() const { return actor_; }

    // False when the frame breaks a limit or the connection is gone.
    bool send(const engine::RoomFrame& frame);
    bool sendBytes(const std::vector<std::uint8_t>& bytes);

    // The next frame, or nullopt when none came within `wait` (or the connection closed).
    std::optional<engine::RoomFrame> receive(std::chrono::milliseconds wait = kWait);
    // The next frame of `kind`, dropping the frames of other kinds before it.
    std::optional<engine::RoomFrame> receive(engine::RoomFrameKind kind, std::chrono::milliseconds wait = kWait);
    // True when nothing arrives within `wait` (for frames that must not come).
    bool quiet(std::chrono::milliseconds wait = std::chrono::milliseconds(300));

    // Creates a room of `max` seats with the game's lobby property; true once joined.
    bool createRoom(const std::string& name, std::int32_t max = 2);
    // Asks to join a random room: the joined or joinRandomFailed (or redirect) frame.
    std::optional<engine::RoomFrame> joinRandom();

    // True when the node closed the connection within `wait`; its error reason is then kept.
    bool closedByServer(std::chrono::milliseconds wait = kWait);
    const std::string& errorReason() const { return errorReason_; }
    // Vanishes: the socket is cut without a WebSocket close (as a crashed device would).
    void abort();

private:
    void read();
    bool runUntil(const std::function<bool()>& done, std::chrono::milliseconds wait);

    boost::asio::io_context io_;
    boost::beast::websocket::stream<boost::asio::ip::tcp::socket> ws_;
    boost::beast::flat_buffer buffer_;
    std::deque<engine::RoomFrame> inbox_;
    std::string errorReason_;
    std::int32_t actor_ = 0;
    bool connected_ = false;
    bool closed_ = false;
};

}  // namespace test
