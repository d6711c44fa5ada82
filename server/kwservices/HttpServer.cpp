/*
 * Accepts connections and hands each to an HttpSession, which from then on keeps itself alive
 * through its pending handlers. One accept is outstanding at a time, and its handler starts the
 * next. Socket work runs on io_, API calls on workers_, and run() ends only once both have
 * finished.
 */
#include "kwservices/HttpServer.h"

#include <spdlog/spdlog.h>
#include <boost/asio/post.hpp>
#include <boost/asio/strand.hpp>

#include <algorithm>
#include <memory>
#include <thread>
#include <vector>

#include "kwservices/HttpSession.h"

namespace kwservices {

// Eight hardware threads give 6 workers; an unknown count is reported as 0 and gives 2.
int HttpServer::defaultWorkers() { return 2 + static_cast<int>(std::thread::hardware_concurrency() / 2); }

HttpServer::HttpServer(Api& api, const boost::asio::ip::tcp::endpoint& endpoint, HttpServerOptions options)
    : api_(api),
      options_(options),
      io_(std::max(1, options.ioThreads)),
      workers_(static_cast<std::size_t>(options.workers > 0 ? options.workers : defaultWorkers())),
      acceptor_(io_),
      retry_(io_) {
    acceptor_.open(endpoint.protocol());
    // Lets a restarted server bind while old connections on the port linger in TIME_WAIT.
    acceptor_.set_option(boost::asio::socket_base::reuse_address(true));
    acceptor_.bind(endpoint);
    acceptor_.listen(boost::asio::socket_base::max_listen_connections);
}

HttpServer::~HttpServer() {
    io_.stop();
    workers_.join();
}

void HttpServer::run() {
    // Must precede io_.run(), which returns at once when it has no work.
    accept();
    std::vector<std::thread> others;
    // Counts from 1 because the calling thread is the first I/O thread.
    for (int i = 1; i < options_.ioThreads; ++i) others.emplace_back([this] { io_.run(); });
    io_.run();
    for (std::thread& thread : others) thread.join();
    workers_.join();
}

void HttpServer::stop() {
    // Posted so that the acceptor and timer are touched on an I/O thread, not the caller's.
    boost::asio::post(io_, [this] {
        boost::system::error_code ignored;
        acceptor_.close(ignored);
        retry_.cancel();
        io_.stop();
    });
}

void HttpServer::accept() {
    // Each socket gets its own strand, so one session's handlers never overlap even with several
    // I/O threads.
    acceptor_.async_accept(boost::asio::make_strand(io_),
                           [this](const boost::system::error_code& error, boost::asio::ip::tcp::socket socket) {
                               if (error == boost::asio::error::operation_aborted || !acceptor_.is_open()) return;
                               if (error) {
                                   // Out of descriptors or memory: the pending connection stays queued; try again soon.
                                   spdlog::warn("kwservices: accepting failed: {}", error.message());
                                   retry_.expires_after(std::chrono::milliseconds(100));
                                   retry_.async_wait([this](const boost::system::error_code& waited) {
                                       // Cancelling the timer sets an error, so stop() does not
                                       // restart the loop.
                                       if (!waited) accept();
                                   });
                                   return;
                               }
                               // Refused connections count too, until their session's destructor
                               // calls sessionEnded(). With a cap of 10000, the 10001st open
                               // connection is refused.
                               const bool refused = ++openConnections_ > options_.maxConnections;
                               std::make_shared<HttpSession>(std::move(socket), *this, refused)->start();
                               accept();
                           });
}

}  // namespace kwservices
