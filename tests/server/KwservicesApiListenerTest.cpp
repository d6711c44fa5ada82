// kwservices' listener inside the test process (on a store in memory): keep-alive, pipelining,
// "100 Continue", the time-outs and stopping.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/write.hpp>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "kwservices/Api.h"
#include "kwservices/HttpServer.h"
#include "server/KwservicesApiMemoryStore.h"
#include "support/HttpTestClient.h"

namespace {

using namespace std::chrono_literals;
namespace asio = boost::asio;

// Runs the listener on a thread of its own and talks to it over loopback sockets, through
// HttpTestClient or a plain socket. The store, the Api and the server are declared in the order in
// which they build on each other, so they are destroyed the other way round. TearDown has to stop
// the server before that.
class KwservicesApiListener : public ::testing::Test {
protected:
    void SetUp() override {
        kwservices::ApiOptions options;
        options.hashCost = "min";
        api_ = std::make_unique<kwservices::Api>(store_, options);
        kwservices::HttpServerOptions http;
        http.ioThreads = 2;
        http.workers = 2;
        // Short, so that the time-out tests end soon; the 10 s that the helpers wait leave a wide
        // margin above it.
        http.idleTimeout = 300ms;
        http.requestTimeout = 300ms;
        // Port 0 lets the system choose a free one, so test runs side by side do not collide.
        server_ = std::make_unique<kwservices::HttpServer>(
            *api_, asio::ip::tcp::endpoint(asio::ip::address_v4::loopback(), 0), http);
        runner_ = std::thread([this] { server_->run(); });
    }
    void TearDown() override {
        // stop() comes first because join() waits for run() to return. The join is needed too:
        // destroying a thread that is still joinable ends the process.
        server_->stop();
        runner_.join();
    }

    // Asked of the bound socket, as the number is not known before the system has chosen it.
    std::uint16_t port() const { return server_->localEndpoint().port(); }

    // A plain socket to the server, for what the test client does not do.
    asio::ip::tcp::socket connect() {
        asio::ip::tcp::socket socket(io_);
        socket.connect({asio::ip::address_v4::loopback(), port()});
        return socket;
    }

    // Everything the server sends until it closes the connection (or 10 s pass).
    static std::string readToEnd(asio::ip::tcp::socket& socket) {
        const auto end = std::chrono::steady_clock::now() + 10s;
        std::string out;
        pollfd readable{socket.native_handle(), POLLIN, 0};
        // Waits in slices of 100 ms, so the deadline is looked at even when nothing arrives.
        while (std::chrono::steady_clock::now() < end && poll(&readable, 1, 100) >= 0) {
            // A hang-up or an error goes on to recv as well, which then reports the end.
            if (!(readable.revents & (POLLIN | POLLHUP | POLLERR))) continue;
            char chunk[4096];
            const ssize_t got = recv(socket.native_handle(), chunk, sizeof chunk, 0);
            // 0 is an orderly close and a negative value an error; both keep what was read so far.
            if (got <= 0) break;
            out.append(chunk, static_cast<std::size_t>(got));
        }
        return out;
    }

    test::MemoryStore store_;
    std::unique_ptr<kwservices::Api> api_;
    std::unique_ptr<kwservices::HttpServer> server_;
    std::thread runner_;
    asio::io_context io_;
};

TEST_F(KwservicesApiListener, ServesTheApiOnOneKeptAliveConnection) {
    test::HttpTestClient client(port());
    const auto created = client.post("/v1/accounts", {{"name", "Alice"}, {"password", "password1"}});
    ASSERT_EQ(created.status, 201) << created.body;
    EXPECT_EQ(created.header("Content-Type"), "application/json");
    EXPECT_EQ(created.header("Cache-Control"), "no-store");
    const auto me = client.get("/v1/me", created.json().value("token", ""));
    EXPECT_EQ(me.status, 200);
    // The server left the connection open after answering, so the next request can use it again.
    EXPECT_FALSE(me.closed);
    const auto gone = client.remove("/v1/saves/none", created.json().value("token", ""));
    EXPECT_EQ(gone.status, 404);
}

TEST_F(KwservicesApiListener, PipelinedRequestsAreAnsweredInOrder) {
    auto socket = connect();
    // Both requests go out in one write, before any answer. The second asks for the close, which
    // lets readToEnd finish without waiting for a time-out.
    const std::string two =
        "GET /v1/health HTTP/1.1\r\nHost: a\r\n\r\n"
        "GET /v1/nothing HTTP/1.1\r\nHost: a\r\nConnection: close\r\n\r\n";
    asio::write(socket, asio::buffer(two));
    const std::string answers = readToEnd(socket);
    const auto first = answers.find("HTTP/1.1 200");
    const auto second = answers.find("HTTP/1.1 404");
    ASSERT_NE(first, std::string::npos) << answers;
    ASSERT_NE(second, std::string::npos) << answers;
    EXPECT_LT(first, second);
}

TEST_F(KwservicesApiListener, ABodyAwaitingContinueGetsIt) {
    auto socket = connect();
    const std::string body = R"({"name":"Alice","password":"password1"})";
    // Only the header is sent; the body is held back until the interim answer has come.
    asio::write(socket,
                asio::buffer("POST /v1/accounts HTTP/1.1\r\nHost: a\r\nConnection: close\r\nExpect: 100-continue\r\n"
                             "Content-Length: " +
                             std::to_string(body.size()) + "\r\n\r\n"));
    // The interim answer is 25 bytes: 21 for the status line and 4 for the two line breaks.
    // Reading exactly that many leaves the final answer for readToEnd.
    std::string head(25, '\0');
    asio::read(socket, asio::buffer(head));
    EXPECT_EQ(head, "HTTP/1.1 100 Continue\r\n\r\n");
    asio::write(socket, asio::buffer(body));
    EXPECT_NE(readToEnd(socket).find("HTTP/1.1 201"), std::string::npos);
}

TEST_F(KwservicesApiListener, SilentAndUnfinishedConnectionsAreClosed) {
    auto silent = connect();
    // A connection that never asked for anything is closed without an answer.
    EXPECT_EQ(readToEnd(silent), "");
    auto unfinished = connect();
    // Stops in the middle of a header line, so the server has begun a request that it can never
    // finish.
    asio::write(unfinished, asio::buffer(std::string("GET /v1/health HTTP/1.1\r\nHo")));
    EXPECT_EQ(readToEnd(unfinished), "");
}

TEST_F(KwservicesApiListener, ARequestTricklingInIsClosedAtItsDeadline) {
    auto socket = connect();
    // 1000 bytes at one every 50 ms would take 50 s, so the body cannot be complete within the 10
    // s of the loop.
    asio::write(socket, asio::buffer(std::string("POST /v1/sessions HTTP/1.1\r\nContent-Length: 1000\r\n\r\n")));
    // A byte of the body every 50 ms would keep a deadline that each read moved alive for ever.
    bool closed = false;
    const auto end = std::chrono::steady_clock::now() + 10s;
    while (!closed && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(50ms);
        boost::system::error_code error;
        // Given an error code, a write to a closed connection reports the failure and does not
        // throw.
        asio::write(socket, asio::buffer(std::string("a")), error);
        pollfd readable{socket.native_handle(), POLLIN, 0};
        char peeked = 0;
        // The close shows either as a failed write or as a readable socket with nothing to read.
        // Polling with 0 does not wait, and MSG_PEEK leaves an answer in place, so bytes from the
        // server do not count as a close.
        closed = error || (poll(&readable, 1, 0) > 0 && recv(socket.native_handle(), &peeked, 1, MSG_PEEK) <= 0);
    }
    EXPECT_TRUE(closed);
}

TEST_F(KwservicesApiListener, AnOversizedRequestIsAnsweredBeforeTheConnectionCloses) {
    auto socket = connect();
    const std::string body(20000, 'x');
    asio::write(socket, asio::buffer("PUT /v1/saves/a HTTP/1.1\r\nHost: a\r\nContent-Length: " +
                                     std::to_string(body.size()) + "\r\n\r\n" + body));
    // Closing a socket with unread input can make TCP send a reset that discards the answer on its
    // way, so getting it whole is part of what is tested.
    const std::string answer = readToEnd(socket);
    // rfind from position 0 matches at the very start or not at all.
    EXPECT_EQ(answer.rfind("HTTP/1.1 413", 0), 0U) << answer;
    EXPECT_NE(answer.find("Connection: close"), std::string::npos) << answer;
}

}  // namespace
