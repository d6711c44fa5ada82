#pragma once
// What every route of the API reaches: the store, the options, the password hasher and the rate
// limits, and the request as the router matched it.
#include <nlohmann/json_fwd.hpp>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "kwservices/Api.h"
#include "kwservices/PasswordHasher.h"
#include "kwservices/RateLimiter.h"
#include "kwservices/RequestTarget.h"
#include "kwservices/store/Store.h"

namespace kwservices {

struct ApiContext {
    ApiContext(Store& theStore, ApiOptions theOptions);

    // Seconds on a steady clock, for the rate limits.
    double steadySeconds() const;
    static std::int64_t unixNowMs();

    Store& store;
    ApiOptions options;
    PasswordHasher hasher;
    RateLimiter signInsByName;
    RateLimiter signInsByPeer;
    RateLimiter creationsByPeer;
    std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
};

// One request on its matched route: the placeholders of its pattern in order, and the account of
// its token when the route asks for one.
struct RouteCall {
    const ApiRequest& request;
    const RequestTarget& target;
    std::vector<std::string> parameters;
    std::optional<Account> account;
    std::string tokenHash;
};

ApiResponse jsonResponse(int status, const nlohmann::json& body);
ApiResponse emptyResponse(int status);
// {"error": message}
ApiResponse errorResponse(int status, const std::string& message);

}  // namespace kwservices
