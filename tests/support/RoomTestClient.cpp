/*
 * Runs one WebSocket connection without a thread of its own: after the blocking connect, reads and
 * writes progress only while a waiting call runs the io_context. The constructor starts a read
 * whose handler queues the decoded frame and starts the next read, until an error marks the
 * connection closed. Sends and receives wait through the same loop, so a frame can reach the inbox
 * during a send and be taken later.
 */
#include "support/RoomTestClient.h"

#include <boost/asio/buffer.hpp>
#include <boost/asio/connect.hpp>
#include <boost/asio/ip/address.hpp>

#include <exception>
#include <utility>

namespace test {

namespace websocket = boost::beast::websocket;
using engine::RoomFrame;
using engine::RoomFrameKind;

RoomFrame roomFrame(RoomFrameKind kind) {
    RoomFrame frame;
    frame.kind = kind;
    return frame;
}

RoomFrame roomCall(std::int32_t object, const std::string& name, engine::RoomCallTarget target,
                   std::vector<engine::RoomValue> args) {
    RoomFrame frame = roomFrame(RoomFrameKind::Call);
    frame.object = object;
    frame.text = name;
    frame.target = target;
    frame.values = std::move(args);
    return frame;
}

// The host must be a numeric address, as make_address resolves no names. A failure at any step
// returns with connected_ still false and no read started, so later sends and receives give up at
// once.
RoomTestClient::RoomTestClient(std::uint16_t port, const std::string& host) : ws_(io_) {
    boost::system::error_code error;
    const boost::asio::ip::tcp::endpoint endpoint(boost::asio::ip::make_address(host, error), port);
    if (error) return;
    ws_.next_layer().connect(endpoint, error);
    if (error) return;
    ws_.handshake(host + ":" + std::to_string(port), "/", error);
    if (error) return;
    ws_.binary(true);
    connected_ = true;
    read();
}

RoomTestClient::~RoomTestClient() {
    try {
        abort();
    } catch (const std::exception&) {  // a destructor does not throw; the socket is closed by then
    }
}

void RoomTestClient::read() {
    ws_.async_read(buffer_, [this](const boost::system::error_code& error, std::size_t) {
        if (error) {
            closed_ = true;
            return;
        }
        std::string why;
        const auto* data = static_cast<const std::uint8_t*>(buffer_.data().data());
        if (auto decoded = engine::RoomFrameCodec::decode(data, buffer_.size(), why)) {
            // The error frame is queued as well; the copied reason outlasts its removal from the
            // inbox.
            if (decoded->kind == RoomFrameKind::Error) errorReason_ = decoded->text;
            inbox_.push_back(std::move(*decoded));
        }
        // The next read appends to this buffer, so a message left in it would be decoded again as
        // the start of the next one. Messages that fail to decode are dropped here too.
        buffer_.consume(buffer_.size());
        read();
    });
}

bool RoomTestClient::runUntil(const std::function<bool()>& done, std::chrono::milliseconds wait) {
    const auto end = std::chrono::steady_clock::now() + wait;
    while (!done()) {
        const auto now = std::chrono::steady_clock::now();
        if (now >= end) return false;
        // A context that ran out of work stays stopped, and run_one_for would then return without
        // running a handler.
        io_.restart();
        io_.run_one_for(end - now);
    }
    return true;
}

std::int32_t RoomTestClient::hello(const std::string& region, const std::string& version, const std::string& ticket) {
    RoomFrame frame = roomFrame(RoomFrameKind::Hello);
    frame.text = version;
    frame.region = region;
    frame.ticket = ticket;
    if (!send(frame)) return 0;
    const auto welcome = receive(RoomFrameKind::Welcome);
    actor_ = welcome ? welcome->actor : 0;
    return actor_;
}

bool RoomTestClient::send(const RoomFrame& frame) {
    const auto bytes = engine::RoomFrameCodec::encode(frame);
    return bytes && sendBytes(*bytes);
}

bool RoomTestClient::sendBytes(const std::vector<std::uint8_t>& bytes) {
    if (!connected_ || closed_) return false;
    bool written = false;
    bool failed = false;
    ws_.async_write(boost::asio::buffer(bytes), [&](const boost::system::error_code& error, std::size_t) {
        written = true;
        failed = static_cast<bool>(error);
    });
    runUntil([&] { return written; }, kWait);
    return written && !failed;
}

std::optional<RoomFrame> RoomTestClient::receive(std::chrono::milliseconds wait) {
    if (!connected_) return std::nullopt;
    // Frames queued before the connection closed are still handed out; only an empty inbox gives
    // nullopt.
    if (!runUntil([this] { return !inbox_.empty() || closed_; }, wait) || inbox_.empty()) return std::nullopt;
    RoomFrame frame = std::move(inbox_.front());
    inbox_.pop_front();
    return frame;
}

// One deadline covers the whole search: with 3000 ms, a frame of another kind after 1000 ms leaves
// 2000 ms for the rest.
std::optional<RoomFrame> RoomTestClient::receive(RoomFrameKind kind, std::chrono::milliseconds wait) {
    const auto end = std::chrono::steady_clock::now() + wait;
    while (true) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (left.count() <= 0) return std::nullopt;
        auto frame = receive(left);
        if (!frame || frame->kind == kind) return frame;
    }
}

// The frame that breaks the silence is taken from the inbox and lost. A closed connection also
// counts as quiet.
bool RoomTestClient::quiet(std::chrono::milliseconds wait) { return !receive(wait); }

bool RoomTestClient::createRoom(const std::string& name, std::int32_t max) {
    RoomFrame frame = roomFrame(RoomFrameKind::CreateRoom);
    frame.text = name;
    frame.max = max;
    frame.properties = {{"KWCR0", "Test"}};
    frame.lobby = {"KWCR0"};
    return send(frame) && receive(RoomFrameKind::Joined).has_value();
}

// Takes the next frame of any kind, so one still queued from earlier would be returned as the
// answer.
std::optional<RoomFrame> RoomTestClient::joinRandom() {
    if (!send(roomFrame(RoomFrameKind::JoinRandom))) return std::nullopt;
    return receive();
}

bool RoomTestClient::closedByServer(std::chrono::milliseconds wait) {
    if (!connected_) return false;
    return runUntil([this] { return closed_; }, wait);
}

void RoomTestClient::abort() {
    boost::system::error_code ignored;
    ws_.next_layer().close(ignored);
    io_.restart();
    io_.poll();  // lets the read see the cut, so nothing is left pending
    closed_ = true;
}

}  // namespace test
