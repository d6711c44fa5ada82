/*
 * Builds the state the routes share, reads the two clocks they use and wraps JSON bodies and
 * errors into responses.
 */
#include "kwservices/ApiContext.h"

#include <nlohmann/json.hpp>

#include <utility>

namespace kwservices {

// Members are initialised in the order the header declares them, so options must stay ahead of the
// hasher and limiters. Their initialisers read the member, because theOptions has been moved from
// by then.
ApiContext::ApiContext(Store& theStore, ApiOptions theOptions)
    : store(theStore),
      options(std::move(theOptions)),
      hasher(options.hashCost),
      signInsByName(options.signInAttemptsPerMinute),
      signInsByPeer(options.signInAttemptsPerMinute),
      creationsByPeer(options.accountsPerMinutePerPeer) {}

double ApiContext::steadySeconds() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
}

std::int64_t ApiContext::unixNowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Replaces rather than throws on bytes that are not UTF-8: a stored text is answered whatever wrote it.
ApiResponse jsonResponse(int status, const nlohmann::json& body) {
    // An indent of -1 writes the JSON compactly on one line.
    return {status, body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), {}};
}

ApiResponse emptyResponse(int status) { return {status, "", {}}; }

ApiResponse errorResponse(int status, const std::string& message) { return jsonResponse(status, {{"error", message}}); }

}  // namespace kwservices
