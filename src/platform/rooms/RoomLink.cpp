/*
 * Keeps one WebSocket link to a room service without blocking its owner. Construction starts a
 * chain of resolve, connect and handshake, after which one read is always pending and queued
 * frames are written one by one. The completion handlers run inside poll(), which also hands over
 * the events they collected, so nothing advances unless poll() is called regularly. There are no
 * locks, so the calls belong on one thread. The owner calls settle() in time to stop the
 * connection deadline.
 */
#include "platform/rooms/RoomLink.h"

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

#include <spdlog/spdlog.h>

#include <chrono>
#include <cstdint>
#include <deque>
#include <string>
#include <utility>

#include "platform/rooms/RoomService.h"

namespace engine {

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;
using ErrorCode = beast::error_code;

// A link with nothing to say for this long sends a ping; one silent for twice as long has dropped.
constexpr std::chrono::seconds kIdleTimeout{20};
// A close handshake that the other side never answers ends the link anyway.
constexpr std::chrono::seconds kCloseTimeout{1};

std::chrono::steady_clock::duration durationOf(double seconds) {
    return std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds));
}

}  // namespace

// The handlers capture `this`, so the object must keep its address while operations are pending;
// the heap allocation in RoomLink's constructor ensures that.
struct RoomLink::Impl {
    Impl(const RoomEndpoint& endpoint, double timeoutSeconds) : host(endpoint.host), port(endpoint.port) {
        deadline.expires_after(durationOf(timeoutSeconds));
        deadline.async_wait([this](ErrorCode ec) {
            // The deadline covers more than the handshake: an open link also ends here unless
            // settle() was called. The flag is needed besides the cancel, because an expired
            // timer's handler may already be queued without an error.
            if (!ec && !settled) end("no answer within the connection time-out");
        });
        resolver.async_resolve(host, std::to_string(port),
                               [this](ErrorCode ec, const tcp::resolver::results_type& found) {
                                   if (ec) return end("the address does not resolve: " + ec.message());
                                   connect(found);
                               });
    }

    void connect(const tcp::resolver::results_type& found) {
        beast::get_lowest_layer(ws).async_connect(found, [this](ErrorCode ec, const tcp::endpoint&) {
            if (ec) return end("cannot connect: " + ec.message());
            // Small frames are sent at once instead of being gathered by the TCP stack. A failure
            // to set this is ignored, as the link works without it.
            beast::get_lowest_layer(ws).socket().set_option(tcp::no_delay(true), ec);
            handshake();
        });
    }

    void handshake() {
        websocket::stream_base::timeout timeouts{};
        timeouts.handshake_timeout = kIdleTimeout;
        timeouts.idle_timeout = kIdleTimeout;
        timeouts.keep_alive_pings = true;
        ws.set_option(timeouts);
        // The same limit as the codec's, so a larger message fails in the read instead of filling
        // the buffer first.
        ws.read_message_max(RoomFrameCodec::kMaxFrameBytes);
        ws.binary(true);
        ws.async_handshake(host + ":" + std::to_string(port), "/", [this](ErrorCode ec) {
            if (ec) return end("the WebSocket handshake failed: " + ec.message());
            // Set before writeNext(), which does nothing on a link that is not open; this call
            // starts sending the frames queued while connecting.
            open = true;
            read();
            writeNext();
        });
    }

    void read() {
        ws.async_read(inbox, [this](ErrorCode ec, std::size_t) {
            if (ec) return end(ec == websocket::error::closed ? "the service closed the link" : ec.message());
            const auto bytes = inbox.cdata();
            std::string error;
            std::optional<RoomFrame> frame =
                RoomFrameCodec::decode(static_cast<const std::uint8_t*>(bytes.data()), bytes.size(), error);
            // The bytes are released only after decoding, since the decoder reads straight from
            // the buffer.
            inbox.consume(inbox.size());
            if (!frame) return end("the service sent a frame that does not read (" + error + ")");
            events.push_back(RoomLinkEvent{RoomLinkEvent::Kind::Received, std::move(*frame), true, {}});
            read();
        });
    }

    // Starts the next write if none is running, as a WebSocket stream allows one write at a time.
    // A requested close waits here until the outbox is empty, so frames queued before close() go
    // out first.
    void writeNext() {
        if (!open || writing || ended) return;
        if (outbox.empty()) {
            if (closing) closeNow();
            return;
        }
        writing = true;
        // The buffer only refers to the front element, so it stays in the outbox until the write
        // is done. Appending to a deque leaves that reference valid.
        ws.async_write(asio::buffer(outbox.front()), [this](ErrorCode ec, std::size_t) {
            writing = false;
            if (ec) return end("a write failed: " + ec.message());
            outbox.pop_front();
            writeNext();
        });
    }

    void closeNow() {
        // Reuses the connection timer: setting a new expiry cancels a wait still pending, and its
        // handler ignores the cancellation error.
        deadline.expires_after(kCloseTimeout);
        deadline.async_wait([this](ErrorCode ec) {
            if (!ec) end("the close was not answered");
        });
        ws.async_close(websocket::close_code::normal, [this](ErrorCode) { end("closed"); });
    }

    // The one way a link ends: everything pending is cancelled and its handlers see `ended`.
    void end(const std::string& reason) {
        if (ended) return;
        ended = true;
        ErrorCode ignored;
        resolver.cancel();
        deadline.cancel();
        beast::get_lowest_layer(ws).socket().close(ignored);
        // A close the owner asked for gives no event. `open` is recorded before it is reset below,
        // so the event tells a link that dropped from one that never opened.
        if (!closing) events.push_back(RoomLinkEvent{RoomLinkEvent::Kind::Closed, {}, open, reason});
        open = false;
    }

    // Declared first, so that it outlives the sockets and timers that use it.
    asio::io_context io;
    // Keeps the io_context from stopping when it runs out of work; once stopped, later polls would
    // run nothing until a restart.
    asio::executor_work_guard<asio::io_context::executor_type> busy = asio::make_work_guard(io);
    std::string host;
    std::uint16_t port;
    tcp::resolver resolver{io};
    websocket::stream<beast::tcp_stream> ws{io};
    asio::steady_timer deadline{io};
    beast::flat_buffer inbox;
    std::deque<std::vector<std::uint8_t>> outbox;
    std::vector<RoomLinkEvent> events;
    bool open = false;
    bool writing = false;
    bool settled = false;
    bool closing = false;
    bool ended = false;
};

RoomLink::RoomLink(const RoomEndpoint& endpoint, double timeoutSeconds)
    : impl_(std::make_unique<Impl>(endpoint, timeoutSeconds)) {}

// Defined here, where Impl is complete. Destruction does not wait for a close handshake, and
// frames still queued are lost.
RoomLink::~RoomLink() = default;

bool RoomLink::send(const RoomFrame& frame) {
    std::optional<std::vector<std::uint8_t>> bytes = RoomFrameCodec::encode(frame);
    // False means only that the frame could not be encoded; true does not promise delivery.
    if (!bytes) return false;
    if (impl_->ended || impl_->closing) return true;  // the link is going: as if sent and lost
    impl_->outbox.push_back(std::move(*bytes));
    impl_->writeNext();
    return true;
}

void RoomLink::settle() {
    impl_->settled = true;
    impl_->deadline.cancel();
}

void RoomLink::close() {
    if (impl_->closing || impl_->ended) return;
    // Set before end(), so that giving up a link that has not opened raises no Closed event.
    // Frames queued until then are dropped.
    impl_->closing = true;
    if (!impl_->open) return impl_->end("closed before it opened");
    impl_->writeNext();
}

bool RoomLink::finished() const { return impl_->ended; }

std::vector<RoomLinkEvent> RoomLink::poll() {
    // Runs the handlers that are ready and returns without waiting; expired timers are noticed
    // here too.
    impl_->io.poll();
    return std::exchange(impl_->events, {});
}

}  // namespace engine
