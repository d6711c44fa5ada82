/*
 * Runs one WebSocket connection from handshake to end. One read is pending at a time and whole
 * messages go to the listener; outgoing frames wait in a queue whose front is being written. The
 * listener learns of the connection before the first read is posted, so no frame comes from an id
 * it was not told of. close(), drop() and cut() all lead to closing the socket, which fails the
 * pending read, and that failure calls end(), which reports the loss. Each pending operation holds
 * a shared_ptr, so the session outlives its last handler.
 */
#include "kwrooms/Session.h"

#include <spdlog/spdlog.h>
#include <boost/asio/buffer.hpp>
#include <boost/beast/websocket/error.hpp>

#include <algorithm>
#include <chrono>
#include <utility>

#include "kwrooms/Listener.h"
#include "platform/rooms/RoomFrame.h"

namespace kwrooms {

namespace websocket = boost::beast::websocket;

namespace {

// A vanished peer (no reset, no answer to the pings) frees its seat within this time.
constexpr auto kIdleTimeout = std::chrono::seconds(10);
constexpr auto kHandshakeTimeout = std::chrono::seconds(5);

}  // namespace

Session::Session(boost::asio::ip::tcp::socket socket, ConnectionId id, Listener& listener)
    : ws_(std::move(socket)), id_(id), listener_(listener) {}

// Cannot be part of the constructor: shared_from_this() works only once a shared_ptr owns the
// session.
void Session::start() {
    boost::system::error_code ignored;
    // Small frames go out at once instead of waiting to be merged; a failure here costs only
    // latency.
    ws_.next_layer().set_option(boost::asio::ip::tcp::no_delay(true), ignored);
    websocket::stream_base::timeout timeouts{};
    timeouts.handshake_timeout = kHandshakeTimeout;
    timeouts.idle_timeout = kIdleTimeout;
    timeouts.keep_alive_pings = true;
    ws_.set_option(timeouts);
    ws_.read_message_max(engine::RoomFrameCodec::kMaxFrameBytes);
    ws_.binary(true);
    ws_.async_accept([self = shared_from_this()](const boost::system::error_code& error) { self->onAccept(error); });
}

void Session::onAccept(const boost::system::error_code& error) {
    if (error) {
        spdlog::debug("kwrooms: handshake of connection {} failed: {}", id_, error.message());
        // The listener was never told of this connection, so there is nothing to report; it goes
        // when this handler lets go of it.
        return;
    }
    open_ = true;
    heard_ = listener_.now();
    // The sweep keeps the idle time-out from here; the handshake's still bounds a close.
    websocket::stream_base::timeout timeouts{};
    timeouts.handshake_timeout = kHandshakeTimeout;
    timeouts.idle_timeout = websocket::stream_base::none();
    timeouts.keep_alive_pings = false;
    ws_.set_option(timeouts);
    // Captures a bare `this`: the stream is a member, so a shared_ptr stored in it would keep the
    // session alive for ever.
    ws_.control_callback([this](websocket::frame_type, boost::beast::string_view) { heard_ = listener_.now(); });
    listener_.opened(id_, weak_from_this());
    read();
}

void Session::read() {
    // An empty `rest_` means that a message starts here, so `head_` takes it; otherwise the read
    // continues behind the bytes already gathered.
    const auto into = rest_.empty() ? boost::asio::buffer(head_)
                                    : boost::asio::buffer(rest_.data() + restUsed_, rest_.size() - restUsed_);
    ws_.async_read_some(into, [self = shared_from_this()](const boost::system::error_code& error, std::size_t bytes) {
        self->onRead(error, bytes);
    });
}

void Session::onRead(const boost::system::error_code& error, std::size_t bytes) {
    if (error) {
        if (error == websocket::error::message_too_big)
            spdlog::info("kwrooms: closing client {}: oversized frame", id_);
        return end();
    }
    heard_ = listener_.now();
    const bool inHead = rest_.empty();
    if (inHead && ws_.is_message_done()) {
        deliver(head_.data(), bytes);
        return read();
    }
    // The message did not end in `head_`, so it moves to `rest_`. A 250-byte message may leave 96
    // bytes in `head_`; they are copied into 384 bytes of room, and later reads append from offset
    // 96 up to 250.
    if (inHead) {
        rest_.resize(4 * head_.size());
        std::copy_n(head_.begin(), bytes, rest_.begin());
    }
    restUsed_ += bytes;
    if (ws_.is_message_done()) {
        deliver(rest_.data(), restUsed_);
        // Emptying `rest_` sends the next read back to `head_`.
        rest_ = {};
        restUsed_ = 0;
    } else if (restUsed_ == rest_.size()) {
        if (rest_.size() >= engine::RoomFrameCodec::kMaxFrameBytes) {
            spdlog::info("kwrooms: closing client {}: oversized frame", id_);
            return end();  // no read is pending to carry the cut to end()
        }
        // Doubles from 384 to 768 and on, capped at the largest frame allowed. Without more room
        // the next read would get an empty buffer.
        rest_.resize(std::min(2 * rest_.size(), engine::RoomFrameCodec::kMaxFrameBytes));
    }
    read();
}

void Session::deliver(const std::uint8_t* data, std::size_t size) {
    // Once closing, frames that still arrive are read but not acted on.
    if (!closing_) listener_.received(id_, data, size);
}

void Session::send(const SharedBytes& bytes) {
    if (closing_ || ended_) return;
    // The frame being written counts too. With 65,000 bytes queued, a frame of 600 passes the
    // limit of 65,536 and the client is dropped.
    queuedBytes_ += bytes->size();
    if (queuedBytes_ > kMaxQueuedBytes) return drop("a slow reader: its send queue is full");
    queue_.push_back(bytes);
    // A size of 1 means nothing was being written. Otherwise onWrite() starts the next one, as the
    // stream allows one write at a time.
    if (queue_.size() == 1) write();
}

void Session::write() {
    ws_.async_write(
        boost::asio::buffer(*queue_.front()),
        [self = shared_from_this()](const boost::system::error_code& error, std::size_t) { self->onWrite(error); });
}

void Session::onWrite(const boost::system::error_code& error) {
    if (error) {
        // After a cut the write fails as a result of it, so that error is not logged as a new
        // reason.
        if (!closing_) drop("a failed write: " + error.message());
        return;
    }
    queuedBytes_ -= queue_.front()->size();
    queue_.erase(queue_.begin());
    if (!queue_.empty()) return write();
    if (closing_) closeNow();
}

void Session::close() {
    if (closing_ || ended_) return;
    closing_ = true;
    // With frames still queued, onWrite() calls closeNow() after the last of them.
    if (queue_.empty()) closeNow();
}

void Session::closeNow() {
    // The reason went out in an error frame; the close handshake is bounded by the stream's time-out.
    ws_.async_close(websocket::close_code::policy_error, [self = shared_from_this()](const boost::system::error_code&) {
        boost::system::error_code ignored;
        self->ws_.next_layer().close(ignored);
    });
}

void Session::drop(const std::string& reason) {
    if (ended_) return;
    spdlog::info("kwrooms: closing client {}: {}", id_, reason);
    cut();
}

void Session::cut() {
    if (ended_) return;
    closing_ = true;
    queue_.clear();
    queuedBytes_ = 0;
    boost::system::error_code ignored;
    ws_.next_layer().close(ignored);  // the pending read ends with an error, which ends the session
}

void Session::sweep(std::chrono::steady_clock::time_point now) {
    if (!open_ || ended_) return;
    const auto silent = now - heard_;
    if (silent >= kIdleTimeout) {
        spdlog::info("kwrooms: closing client {}: silent past the idle time-out", id_);
        return cut();
    }
    // Pings start after 5 silent seconds and the cut comes at 10, so a live peer has about 5
    // seconds to answer. `pinging_` covers the sending of the ping, not the wait for its pong.
    if (silent < kIdleTimeout / 2 || pinging_ || closing_) return;
    pinging_ = true;
    ws_.async_ping({}, [self = shared_from_this()](const boost::system::error_code&) { self->pinging_ = false; });
}

void Session::end() {
    if (ended_) return;
    ended_ = true;
    closing_ = true;
    boost::system::error_code ignored;
    ws_.next_layer().close(ignored);
    // Balances opened(): `ended_` lets this through once, and a connection that never opened is
    // not reported.
    if (open_) listener_.closed(id_);
}

}  // namespace kwrooms
