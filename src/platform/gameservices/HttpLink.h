#pragma once
// One keep-alive HTTP/1.1 connection to the game-services server, served by its own I/O thread so
// that the socket work (the loopback stack's included) stays off the game's frames; poll() only
// hands over the answers that have come, never waiting. Requests are queued and sent one at a time
// in order; each has a real-time limit from the moment it starts (connecting included), past which
// the connection is dropped and the next request connects again. Handlers run inside poll() only,
// on the thread that polls. Boost stays inside HttpLink.cpp.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace engine {

enum class HttpMethod { Get, Post, Put, Delete };

struct HttpRequest {
    HttpMethod method = HttpMethod::Get;
    std::string target;  // path and query, e.g. "/v1/saves"
    std::string body;    // JSON; empty: none
    std::string bearer;  // the session token; empty: none
};

struct HttpResult {
    enum class Outcome {
        Answered,     // an HTTP response of any status
        TimedOut,     // no whole answer within the request's time limit
        Unreachable,  // nothing to connect to, or the connection ended before the answer
        Garbage       // the answer is not HTTP, or larger than kMaxResponseBytes
    };
    Outcome outcome = Outcome::Unreachable;
    int status = 0;      // Answered
    std::string body;    // Answered
    std::string reason;  // otherwise: why, for the log
};

class HttpLink {
public:
    static constexpr std::size_t kMaxResponseBytes = std::size_t{64} * 1024;

    using Handler = std::function<void(const HttpResult&)>;

    // Connects at the first request. A numeric host is connected to directly; a name is resolved
    // in the background.
    HttpLink(std::string host, std::uint16_t port);
    ~HttpLink();
    HttpLink(const HttpLink&) = delete;
    HttpLink& operator=(const HttpLink&) = delete;

    void send(HttpRequest request, double timeoutSeconds, Handler handler);
    // Requests sent whose handlers have not run yet.
    std::size_t inFlight() const;

    // Runs the handlers of the requests that have finished.
    void poll();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
