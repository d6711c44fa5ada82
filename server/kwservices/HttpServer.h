#pragma once
// kwservices' HTTP/1.1 listener: an accept loop on a few I/O threads, and a small pool of workers
// on which the API runs (the store and the password hashes), so that one slow Argon2 or query
// never holds up the other connections' reads and writes.
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/thread_pool.hpp>

#include <atomic>
#include <chrono>
#include <cstddef>

namespace kwservices {

class Api;

struct HttpServerOptions {
    int ioThreads = 1;
    int workers = 0;                                 // 0: 2 + half the hardware threads
    std::size_t maxConnections = 10000;              // connections past it are answered 503 and closed
    std::chrono::milliseconds idleTimeout{15000};    // waiting for a request to start
    std::chrono::milliseconds requestTimeout{5000};  // the rest of a request once it has started
    std::chrono::milliseconds writeTimeout{15000};
};

class HttpServer {
public:
    // Throws boost::system::system_error when the address cannot be bound.
    HttpServer(Api& api, const boost::asio::ip::tcp::endpoint& endpoint, HttpServerOptions options);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    boost::asio::ip::tcp::endpoint localEndpoint() const { return acceptor_.local_endpoint(); }
    boost::asio::io_context& io() { return io_; }
    // Serves on the I/O threads, the caller's among them, until stop(); then waits for the
    // requests still on the workers.
    void run();
    // From any thread or a signal handler on io().
    void stop();

    // For the sessions.
    Api& api() { return api_; }
    boost::asio::thread_pool& workers() { return workers_; }
    const HttpServerOptions& options() const { return options_; }
    void sessionEnded() { --openConnections_; }

    static int defaultWorkers();

private:
    void accept();

    Api& api_;
    HttpServerOptions options_;
    std::atomic<std::size_t> openConnections_{0};
    // Declared after what the sessions use and before the workers: destroying it destroys the
    // sessions still queued on it, once the workers have let go of theirs.
    boost::asio::io_context io_;
    boost::asio::thread_pool workers_;
    boost::asio::ip::tcp::acceptor acceptor_;
    boost::asio::steady_timer retry_;  // after an accept error (out of descriptors), wait a little
};

}  // namespace kwservices
