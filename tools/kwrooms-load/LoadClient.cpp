/*
 * Drives one websocket connection through a chain of asynchronous handlers: start() binds and
 * connects, onConnect() sets up the socket, onHandshake() sends the hello and starts the read
 * loop, and handle() answers decoded frames with the next step. Frames go out through a queue with
 * one write in flight, while a timer re-arms itself for the attack calls. The welcomed_, paired_,
 * calling_ and closed_ flags tie these strands together without a lock, so everything must run on
 * the worker's thread. The handlers capture this, so the client must outlive them.
 */
#include "LoadClient.h"

#include <netinet/in.h>
#include <netinet/tcp.h>

#include <algorithm>
#include <random>

#include <boost/asio/buffer.hpp>
#include <boost/asio/error.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core/buffers_to_string.hpp>
#include <boost/beast/websocket.hpp>

#include "LoadFrames.h"
#include "LoadWorker.h"

namespace kwload {

namespace asio = boost::asio;
namespace websocket = boost::beast::websocket;
using engine::RoomFrame;
using engine::RoomFrameCodec;
using engine::RoomFrameKind;

namespace {

std::int64_t nowMicros() {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Lets the kernel pick the source port at connect time, by the whole address pair, instead of at
// bind time among the ports still free on the source address alone.
void bindWithoutPort(asio::ip::tcp::socket& socket, const asio::ip::address_v4& source,
                     boost::system::error_code& error) {
    socket.open(asio::ip::tcp::v4(), error);
    if (error) return;
    const int on = 1;
    ::setsockopt(socket.native_handle(), IPPROTO_IP, IP_BIND_ADDRESS_NO_PORT, &on, sizeof on);
    socket.bind(asio::ip::tcp::endpoint(source, 0), error);
}

}  // namespace

LoadClient::LoadClient(LoadWorker& worker, std::size_t slot, std::int32_t id, Role role,
                       const asio::ip::address_v4& source)
    : worker_(worker),
      slot_(slot),
      id_(id),
      role_(role),
      source_(source),
      socket_(worker.io()),
      callTimer_(worker.io()) {}

void LoadClient::start() {
    boost::system::error_code error;
    bindWithoutPort(socket_.next_layer(), source_, error);
    if (error) return fail("bind " + source_.to_string() + ": " + error.message());
    socket_.next_layer().async_connect(worker_.server(), [this](const Error& e) { onConnect(e); });
}

void LoadClient::onConnect(const Error& error) {
    if (error) return fail("connect: " + error.message(), error == asio::error::connection_refused);
    // Small frames go out at once; holding them back to batch them would add to the measured
    // latency.
    socket_.next_layer().set_option(asio::ip::tcp::no_delay(true));
    socket_.set_option(websocket::stream_base::timeout::suggested(boost::beast::role_type::client));
    socket_.read_message_max(RoomFrameCodec::kMaxFrameBytes);
    socket_.binary(true);
    const std::string host = worker_.server().address().to_string() + ":" + std::to_string(worker_.server().port());
    socket_.async_handshake(host, "/", [this](const Error& e) { onHandshake(e); });
}

void LoadClient::onHandshake(const Error& error) {
    if (error) return fail("handshake: " + error.message());
    send(helloFrame());
    read();
}

void LoadClient::read() {
    socket_.async_read(incoming_, [this](const Error& error, std::size_t) { onRead(error); });
}

void LoadClient::onRead(const Error& error) {
    if (error) {
        // An error frame comes before the close, so its text, kept by handle(), explains the
        // failure better than the read error does.
        if (!serverReason_.empty()) return fail("error from the server: " + serverReason_);
        if (error == websocket::error::closed)
            return fail("closed by the server: " +
                        std::string(socket_.reason().reason.data(), socket_.reason().reason.size()));
        return fail("read: " + error.message());
    }
    std::string why;
    const auto* bytes = static_cast<const std::uint8_t*>(incoming_.cdata().data());
    const std::optional<RoomFrame> frame = RoomFrameCodec::decode(bytes, incoming_.size(), why);
    // async_read appends to the buffer, so this frame's bytes must go before the next read, but
    // only after decode() has used them.
    incoming_.consume(incoming_.size());
    if (frame) {
        handle(*frame);
    } else {
        ++worker_.counters().undecodable;
        worker_.tally("undecodable frame from the server: " + why);
    }
    if (!closed_) read();
}

void LoadClient::handle(const RoomFrame& frame) {
    switch (frame.kind) {
    case RoomFrameKind::Welcome:
        welcomed_ = true;
        ++worker_.counters().connected;
        worker_.connectEnded();
        send(role_ == Role::Creator ? createRoomFrame(worker_.random()) : joinRandomFrame());
        return;
    case RoomFrameKind::JoinRandomFailed:
        ++worker_.counters().joinRandomFailed;
        send(createRoomFrame(worker_.random()));
        return;
    case RoomFrameKind::Joined: return onJoined(frame);
    case RoomFrameKind::ActorJoined: return onRoomOfTwo();
    case RoomFrameKind::ActorLeft: return onActorLeft();
    case RoomFrameKind::Call: return onCall(frame);
    case RoomFrameKind::Error: serverReason_ = frame.text; return;
    default: return;
    }
}

void LoadClient::onJoined(const RoomFrame& frame) {
    if (frame.actors.size() >= 2) return onRoomOfTwo();
    worker_.seated(*this);
}

void LoadClient::onRoomOfTwo() {
    // Joined and ActorJoined both lead here, so the flag keeps one pairing from being counted and
    // accepted twice.
    if (paired_) return;
    paired_ = true;
    ++worker_.counters().paired;
    // Both sides accept; the master's own acceptance stays on the server, as the game's does.
    send(acceptFrame());
    // startCalls() returns early for a client without a partner, so its calls begin here once one
    // arrives.
    if (calling_) scheduleCall();
}

void LoadClient::onActorLeft() {
    if (!paired_) return;
    // calling_ stays as it was, so a pending timer ends quietly and a new partner starts the calls
    // again.
    paired_ = false;
    --worker_.counters().paired;
    ++worker_.counters().partnerLeft;
}

void LoadClient::onCall(const RoomFrame& frame) {
    if (frame.text == kAcceptCall) {
        ++worker_.counters().acceptedRooms;
        return;
    }
    const std::optional<std::int64_t> sent = sentMicrosOf(frame);
    if (!sent) return;
    ++worker_.counters().received;
    // A negative difference is raised to 0 first, as the unsigned conversion would turn it into a
    // huge latency.
    worker_.recordLatency(static_cast<std::uint64_t>(std::max<std::int64_t>(0, nowMicros() - *sent)));
}

void LoadClient::send(const RoomFrame& frame) {
    std::optional<std::vector<std::uint8_t>> bytes = RoomFrameCodec::encode(frame);
    if (!bytes) return worker_.tally("a frame the codec refuses to encode");
    // The write does not copy the bytes, so a frame stays in the queue until its write completes.
    // A size of 1 after the push means that no write is under way; otherwise the running write's
    // handler gets to this frame in turn.
    outbox_.push_back(std::move(*bytes));
    if (outbox_.size() == 1) writeNext();
}

void LoadClient::writeNext() {
    socket_.async_write(asio::buffer(outbox_.front()), [this](const Error& error, std::size_t) {
        if (error) return fail("write: " + error.message());
        outbox_.pop_front();
        if (!outbox_.empty()) writeNext();
    });
}

void LoadClient::startCalls() {
    calling_ = true;
    if (!paired_) return;
    // A random phase spreads the clients' calls over the period instead of sending them in waves.
    const auto period = std::chrono::duration<double>(1.0 / worker_.options().rate);
    std::uniform_real_distribution<double> phase(0.0, 1.0);
    nextCall_ = std::chrono::steady_clock::now() +
                std::chrono::duration_cast<std::chrono::steady_clock::duration>(period * phase(worker_.random()));
    scheduleCall();
}

void LoadClient::scheduleCall() {
    // Setting the expiry cancels a wait still pending, so a client does not end up with two chains
    // of calls.
    callTimer_.expires_at(nextCall_);
    callTimer_.async_wait([this](const Error& error) {
        // Cancelling cannot recall a handler that is already queued, which then arrives without an
        // error; the flags stop that one.
        if (error || !calling_ || !paired_ || closed_) return;
        send(attackFrame(nowMicros(), id_));
        ++worker_.counters().sent;
        const auto period = std::chrono::duration<double>(1.0 / worker_.options().rate);
        // Counting from the planned time, not from now, keeps delays from adding up: at rate 10, a
        // call due at 5.00 s but run at 5.03 s is followed by one due at 5.10 s.
        nextCall_ += std::chrono::duration_cast<std::chrono::steady_clock::duration>(period);
        // A client that fell far behind its schedule starts afresh rather than sending a burst.
        if (nextCall_ < std::chrono::steady_clock::now() - std::chrono::seconds(1))
            nextCall_ = std::chrono::steady_clock::now();
        scheduleCall();
    });
}

void LoadClient::stopCalls() {
    // The socket stays open and reading, so calls already on their way are still received and
    // counted.
    calling_ = false;
    callTimer_.cancel();
}

void LoadClient::fail(const std::string& what, bool refused) {
    // Closing the socket below makes outstanding reads and writes end with errors that come back
    // here, so only the first failure is counted.
    if (closed_) return;
    closed_ = true;
    worker_.tally(what);
    LoadCounters& counters = worker_.counters();
    if (paired_) --counters.paired;
    paired_ = false;
    callTimer_.cancel();
    if (welcomed_) {
        ++counters.closedEarly;
    } else {
        ++(refused ? counters.refused : counters.connectFailed);
        worker_.connectEnded();
        worker_.seated(*this);  // the partner of a creator that never sat still gets its chance
    }
    boost::system::error_code ignored;
    socket_.next_layer().close(ignored);
}

}  // namespace kwload
