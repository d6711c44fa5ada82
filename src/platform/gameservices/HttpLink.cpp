#include "platform/gameservices/HttpLink.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/address.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http.hpp>

#include <boost/asio/post.hpp>

#include <chrono>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

namespace engine {

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;
using ErrorCode = beast::error_code;
using Outcome = HttpResult::Outcome;

// The server's own header limit; an answer with more is not one of its answers.
constexpr std::uint32_t kMaxHeaderBytes = 8 * 1024;

std::chrono::steady_clock::duration durationOf(double seconds) {
    return std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds));
}

http::verb verbOf(HttpMethod method) {
    switch (method) {
    case HttpMethod::Get: return http::verb::get;
    case HttpMethod::Post: return http::verb::post;
    case HttpMethod::Put: return http::verb::put;
    case HttpMethod::Delete: return http::verb::delete_;
    }
    return http::verb::get;
}

HttpResult failure(Outcome outcome, std::string reason) {
    HttpResult result;
    result.outcome = outcome;
    result.reason = std::move(reason);
    return result;
}

bool isParseError(const ErrorCode& ec) { return ec.category() == make_error_code(http::error::bad_version).category(); }

bool isTooLarge(const ErrorCode& ec) {
    return ec == http::error::body_limit || ec == http::error::header_limit || ec == http::error::buffer_overflow;
}

bool isConnectionEnd(const ErrorCode& ec) {
    return ec == http::error::end_of_stream || ec == http::error::partial_message;
}

}  // namespace

struct HttpLink::Impl {
    struct Queued {
        HttpRequest request;
        double timeoutSeconds;
        Handler handler;
    };

    // One TCP connection and what its operations read and write: handlers hold it, so that a
    // dropped connection stays whole until its last handler has run and seen it is not current.
    struct Connection {
        explicit Connection(asio::io_context& io) : socket(io) {}
        tcp::socket socket;
        beast::flat_buffer buffer;
        http::request<http::string_body> request;
        std::optional<http::response_parser<http::string_body>> parser;
        bool answeredBefore = false;
    };
    using ConnectionPtr = std::shared_ptr<Connection>;

    Impl(std::string hostName, std::uint16_t portNumber)
        : host(std::move(hostName)), port(portNumber), thread([this] { io.run(); }) {}
    ~Impl() {
        busy.reset();
        io.stop();
        thread.join();
        drop();  // the I/O thread is gone: its sockets are this thread's now
    }
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    void startNext() {
        if (active || queue.empty()) return;
        active = true;
        retried = false;
        const unsigned id = ++requestId;
        deadline.expires_after(durationOf(queue.front().timeoutSeconds));
        deadline.async_wait([this, id](ErrorCode ec) {
            if (ec || id != requestId) return;
            drop();
            finish(failure(Outcome::TimedOut, "no answer within the time-out"));
        });
        if (idleAndClean())
            write(connection);
        else
            connect();
    }

    // A kept connection is used again only when the server has said nothing on it since its last
    // answer: anything it sent meanwhile (a time-out notice, a close) would be read as this answer.
    bool idleAndClean() const {
        if (!connection || connection->buffer.size() > 0) return false;
        ErrorCode ec;
        return connection->socket.available(ec) == 0 && !ec;
    }

    void connect() {
        drop();
        ConnectionPtr c = connection = std::make_shared<Connection>(io);
        ErrorCode notNumeric;
        const asio::ip::address address = asio::ip::make_address(host, notNumeric);
        if (!notNumeric) {
            c->socket.async_connect(tcp::endpoint(address, port), [this, c](ErrorCode ec) { connected(c, ec); });
            return;
        }
        resolver.async_resolve(
            host, std::to_string(port), [this, c](ErrorCode ec, const tcp::resolver::results_type& found) {
                if (c != connection) return;
                if (ec) return lost(c, "the address does not resolve: " + ec.message());
                asio::async_connect(c->socket, found,
                                    [this, c](ErrorCode e, const tcp::endpoint&) { connected(c, e); });
            });
    }

    void connected(const ConnectionPtr& c, ErrorCode ec) {
        if (c != connection) return;
        if (ec) return lost(c, "cannot connect: " + ec.message());
        c->socket.set_option(tcp::no_delay(true), ec);
        write(c);
    }

    void write(const ConnectionPtr& c) {
        c->request = requestOf(queue.front().request);
        c->parser.reset();
        http::async_write(c->socket, c->request, [this, c](ErrorCode ec, std::size_t) {
            if (c != connection) return;
            if (ec) return lost(c, "the request could not be sent: " + ec.message());
            read(c);
        });
    }

    // The header first, on its own: Beast checks a declared length against the body limit only
    // when the header is parsed apart from the body.
    void read(const ConnectionPtr& c) {
        c->parser.emplace();
        c->parser->header_limit(kMaxHeaderBytes);
        c->parser->body_limit(kMaxResponseBytes);
        http::async_read_header(c->socket, c->buffer, *c->parser, [this, c](ErrorCode ec, std::size_t) {
            if (c != connection) return;
            if (ec) return readFailed(c, ec);
            http::async_read(c->socket, c->buffer, *c->parser, [this, c](ErrorCode e, std::size_t) {
                if (c != connection) return;
                if (e) return readFailed(c, e);
                answered(c);
            });
        });
    }

    void readFailed(const ConnectionPtr& c, const ErrorCode& ec) {
        if (isTooLarge(ec)) return garbage("the answer is larger than 64 KiB");
        if (isConnectionEnd(ec) || !isParseError(ec)) return lost(c, "the connection ended: " + ec.message());
        garbage("the answer is not HTTP: " + ec.message());
    }

    void answered(const ConnectionPtr& c) {
        http::response<http::string_body> response = c->parser->release();
        c->answeredBefore = true;
        HttpResult result;
        result.outcome = Outcome::Answered;
        result.status = static_cast<int>(response.result_int());
        result.body = std::move(response.body());
        if (!response.keep_alive()) drop();
        finish(std::move(result));
    }

    // A connection that answered before may have been closed by the server while idle: when not a
    // byte of the answer came, the request goes once more on a new connection.
    void lost(const ConnectionPtr& c, std::string reason) {
        const bool nothingRead = !c->parser || !c->parser->got_some();
        if (c->answeredBefore && nothingRead && !retried) {
            retried = true;
            return connect();
        }
        drop();
        finish(failure(Outcome::Unreachable, std::move(reason)));
    }

    void garbage(std::string reason) {
        drop();
        finish(failure(Outcome::Garbage, std::move(reason)));
    }

    void finish(HttpResult result) {
        deadline.cancel();
        {
            const std::lock_guard lock(finishedMutex);
            finished.emplace_back(std::move(queue.front().handler), std::move(result));
        }
        queue.pop_front();
        active = false;
        startNext();
    }

    void drop() {
        resolver.cancel();
        if (!connection) return;
        ErrorCode ignored;
        connection->socket.close(ignored);
        connection.reset();
    }

    http::request<http::string_body> requestOf(const HttpRequest& r) const {
        http::request<http::string_body> out{verbOf(r.method), r.target, 11};
        const bool v6 = host.find(':') != std::string::npos;
        out.set(http::field::host, (v6 ? "[" + host + "]" : host) + ":" + std::to_string(port));
        out.set(http::field::user_agent, "artillery-battle");
        out.set(http::field::accept, "application/json");
        if (!r.bearer.empty()) out.set(http::field::authorization, "Bearer " + r.bearer);
        if (!r.body.empty()) {
            out.set(http::field::content_type, "application/json");
            out.body() = r.body;
        }
        out.keep_alive(true);
        out.prepare_payload();
        return out;
    }

    // Declared first, so that it outlives the sockets and timers that use it.
    asio::io_context io;
    asio::executor_work_guard<asio::io_context::executor_type> busy = asio::make_work_guard(io);
    std::string host;
    std::uint16_t port;
    tcp::resolver resolver{io};
    asio::steady_timer deadline{io};
    ConnectionPtr connection;
    std::deque<Queued> queue;  // the front is on its way while `active`
    unsigned requestId = 0;
    bool active = false;
    bool retried = false;
    // Everything above is the I/O thread's; these are shared with the game's thread.
    std::mutex finishedMutex;
    std::vector<std::pair<Handler, HttpResult>> finished;
    std::size_t unanswered = 0;  // the game's thread's: sent and not yet handed back by poll()
    std::thread thread;          // last: it starts once everything it uses is made
};

HttpLink::HttpLink(std::string host, std::uint16_t port) : impl_(std::make_unique<Impl>(std::move(host), port)) {}

HttpLink::~HttpLink() = default;

void HttpLink::send(HttpRequest request, double timeoutSeconds, Handler handler) {
    ++impl_->unanswered;
    Impl& impl = *impl_;
    asio::post(impl.io,
               [&impl, queued = Impl::Queued{std::move(request), timeoutSeconds, std::move(handler)}]() mutable {
                   impl.queue.push_back(std::move(queued));
                   impl.startNext();
               });
}

std::size_t HttpLink::inFlight() const { return impl_->unanswered; }

void HttpLink::poll() {
    std::vector<std::pair<Handler, HttpResult>> done;
    {
        const std::lock_guard lock(impl_->finishedMutex);
        if (impl_->finished.empty()) return;
        done = std::exchange(impl_->finished, {});
    }
    impl_->unanswered -= done.size();
    for (auto& [handler, result] : done) handler(result);
}

}  // namespace engine
