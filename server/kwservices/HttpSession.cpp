#include "kwservices/HttpSession.h"

#include <boost/asio/dispatch.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/error.hpp>
#include <boost/beast/core/string.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/write.hpp>

#include <chrono>
#include <string_view>
#include <utility>

#include "kwservices/ApiContext.h"
#include "kwservices/HttpServer.h"

namespace kwservices {
namespace {

namespace http = boost::beast::http;

// Room for one request at its limits and a little of the next one, pipelined.
constexpr std::size_t kMaxBufferedBytes = kMaxHeaderBytes + kMaxBodyBytes + 4096;

// Beast's HTTP errors: the request is out of form or past a limit, as opposed to the connection
// failing or timing out.
bool isParseError(const boost::system::error_code& error) {
    return error.category() == http::make_error_code(http::error::bad_target).category();
}

// How long a closing connection is read and discarded, so that an answer sent before the client
// finished its request is not lost to a reset.
constexpr std::chrono::seconds kDrainTime{1};

}  // namespace

HttpSession::HttpSession(boost::asio::ip::tcp::socket socket, HttpServer& server, bool refused)
    : stream_(std::move(socket)), buffer_(kMaxBufferedBytes), server_(server), refused_(refused) {
    boost::system::error_code unknown;
    const auto remote = stream_.socket().remote_endpoint(unknown);
    peer_ = unknown ? std::string("unknown") : remote.address().to_string();
}

HttpSession::~HttpSession() { server_.sessionEnded(); }

void HttpSession::start() {
    // Beast's reads and writes run on the socket's strand, where the server accepted it.
    boost::asio::dispatch(stream_.get_executor(), [self = shared_from_this()] { self->readRequest(); });
}

void HttpSession::readRequest() {
    parser_.emplace();
    limitParser(*parser_);
    continued_ = false;
    // A request already in the buffer (pipelined) has started: it gets the shorter time.
    started_ = buffer_.size() > 0;
    stream_.expires_after(started_ ? server_.options().requestTimeout : server_.options().idleTimeout);
    readSome();
}

void HttpSession::readSome() {
    http::async_read_some(
        stream_, buffer_, *parser_,
        [self = shared_from_this()](const boost::system::error_code& error, std::size_t) { self->onRead(error); });
}

void HttpSession::onRead(const boost::system::error_code& error) {
    if (error) {
        if (isParseError(error) && error != http::error::end_of_stream && error != http::error::partial_message)
            respond(parseErrorResponse(error), false);
        else
            close();
        return;
    }
    if (parser_->is_done()) {
        dispatch();
        return;
    }
    // One deadline for the whole rest of the request, however it trickles in.
    if (!started_) stream_.expires_after(server_.options().requestTimeout);
    started_ = true;
    if (wantsContinue())
        sendContinue();
    else
        readSome();
}

// curl and others wait for a "100 Continue" before sending a body of more than a little.
bool HttpSession::wantsContinue() const {
    if (continued_ || !parser_->is_header_done()) return false;
    return boost::beast::iequals(parser_->get()[http::field::expect], "100-continue");
}

void HttpSession::sendContinue() {
    static constexpr std::string_view kContinue = "HTTP/1.1 100 Continue\r\n\r\n";
    continued_ = true;
    boost::asio::async_write(stream_, boost::asio::buffer(kContinue.data(), kContinue.size()),
                             [self = shared_from_this()](const boost::system::error_code& error, std::size_t) {
                                 if (error)
                                     self->close();
                                 else
                                     self->readSome();
                             });
}

void HttpSession::dispatch() {
    const bool keepAlive = parser_->get().keep_alive();
    if (refused_) {
        respond(errorResponse(503, "too many connections"), false);
        return;
    }
    stream_.expires_never();
    ApiRequest request = toApiRequest(parser_->get(), peer_);
    boost::asio::post(server_.workers(), [self = shared_from_this(), request = std::move(request), keepAlive] {
        ApiResponse response = self->server_.api().handle(request);
        boost::asio::post(self->stream_.get_executor(), [self, response = std::move(response), keepAlive]() mutable {
            self->respond(std::move(response), keepAlive);
        });
    });
}

void HttpSession::respond(ApiResponse response, bool keepAlive) {
    auto& message = response_.emplace();
    message.version(11);
    message.result(static_cast<unsigned>(response.status));
    message.set(http::field::cache_control, "no-store");
    for (const auto& [name, value] : response.headers) message.set(name, value);
    if (!response.body.empty()) message.set(http::field::content_type, "application/json");
    message.body() = std::move(response.body);
    message.keep_alive(keepAlive);
    message.prepare_payload();
    stream_.expires_after(server_.options().writeTimeout);
    http::async_write(stream_, message,
                      [self = shared_from_this(), keepAlive](const boost::system::error_code& error, std::size_t) {
                          self->onWrite(error, keepAlive);
                      });
}

void HttpSession::onWrite(const boost::system::error_code& error, bool keepAlive) {
    response_.reset();
    if (error || !keepAlive) {
        close();
        return;
    }
    readRequest();
}

void HttpSession::close() {
    boost::system::error_code ignored;
    stream_.socket().shutdown(boost::asio::ip::tcp::socket::shutdown_send, ignored);
    stream_.expires_after(kDrainTime);
    drain();
}

void HttpSession::drain() {
    buffer_.clear();
    stream_.async_read_some(buffer_.prepare(4096),
                            [self = shared_from_this()](const boost::system::error_code& error, std::size_t) {
                                if (error)
                                    self->stream_.close();
                                else
                                    self->drain();
                            });
}

}  // namespace kwservices
