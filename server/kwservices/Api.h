#pragma once
// kwservices' HTTP API without a socket: one request in, one response out. The listener parses
// HTTP with Beast and calls handle() on a worker thread; the tests and the fuzz targets call it
// directly. Every route, status and body is in docs/kwservices.openapi.yaml.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace kwservices {

class Store;

struct ApiRequest {
    std::string method;  // "GET", "POST", "PUT", "DELETE"
    std::string target;  // path and query, as sent
    std::string authorization;
    std::string contentType;
    std::string body;
    std::string peer;  // the client's address, for the sign-in rate limits
};

struct ApiResponse {
    int status = 200;
    std::string body;  // JSON
    std::vector<std::pair<std::string, std::string>> headers;
};

struct ApiOptions {
    std::vector<std::string> leaderboards{"kw_experience"};  // the boards that exist
    int maxSavesPerAccount = 16;
    std::size_t maxBodyBytes = 16384;
    int signInAttemptsPerMinute = 10;  // per name and per peer
    int accountsPerMinutePerPeer = 10;
    // libsodium's Argon2id limits: "min" (tests and load set-ups only), "interactive", "moderate".
    std::string hashCost = "interactive";
};

class Api {
public:
    // Throws std::invalid_argument on an unknown hash cost.
    Api(Store& store, ApiOptions options);
    ~Api();
    Api(const Api&) = delete;
    Api& operator=(const Api&) = delete;

    // Safe to call from several threads at once.
    ApiResponse handle(const ApiRequest& request);

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace kwservices
