/*
 * Turns one parsed request into one response by way of a fixed route table. Api::handle calls
 * State::dispatch, which checks the body size, looks for a route whose path and method both fit,
 * authenticates if that route needs it and runs its handler. Refusals are thrown as ApiError from
 * any depth and become responses in handle. The matched pattern comes back through a reference
 * parameter rather than the return value, so handle can log it even after a throw.
 */
#include "kwservices/Api.h"

#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <exception>
#include <string_view>
#include <utility>

#include "kwservices/AccountRoutes.h"
#include "kwservices/ApiContext.h"
#include "kwservices/ApiError.h"
#include "kwservices/LeaderboardRoutes.h"
#include "kwservices/SaveRoutes.h"
#include "kwservices/SessionToken.h"

namespace kwservices {
namespace {

using Handler = ApiResponse (*)(ApiContext&, const RouteCall&);

struct Route {
    const char* method;
    std::string_view pattern;  // "{...}" segments match any one segment
    // When true, dispatch fills the call's account and tokenHash before the handler runs;
    // otherwise both reach the handler empty.
    bool signedIn;
    Handler handler;
};

// Touches neither context nor store, so a 200 says that the process answers, not that the database
// does.
ApiResponse health(ApiContext&, const RouteCall&) { return jsonResponse(200, {{"ok", true}}); }

// The first row that fits both path and method wins, so order matters if two patterns can fit one
// path. Keep the array size equal to the number of rows: a larger size compiles but leaves entries
// with a null method and handler.
const std::array<Route, 11> kRoutes{{
    {"GET", "/v1/health", false, health},
    {"POST", "/v1/accounts", false, account_routes::createAccount},
    {"POST", "/v1/sessions", false, account_routes::signIn},
    {"DELETE", "/v1/sessions/current", true, account_routes::signOut},
    {"GET", "/v1/me", true, account_routes::me},
    {"GET", "/v1/saves", true, save_routes::list},
    {"GET", "/v1/saves/{name}", true, save_routes::load},
    {"PUT", "/v1/saves/{name}", true, save_routes::commit},
    {"DELETE", "/v1/saves/{name}", true, save_routes::remove},
    {"POST", "/v1/leaderboards/{id}/scores", true, leaderboard_routes::submit},
    {"GET", "/v1/leaderboards/{id}", true, leaderboard_routes::show},
}};

// The placeholders' values when `segments` fit the pattern's, else nullopt.
std::optional<std::vector<std::string>> match(const std::vector<std::string>& pattern,
                                              const std::vector<std::string>& segments) {
    // A pattern without placeholders that fits yields an empty vector, which is still a match;
    // only nullopt means no.
    if (pattern.size() != segments.size()) return std::nullopt;
    std::vector<std::string> values;
    for (std::size_t i = 0; i < segments.size(); ++i) {
        if (pattern[i].front() == '{')
            values.push_back(segments[i]);
        else if (pattern[i] != segments[i])
            return std::nullopt;
    }
    return values;
}

// Each route's pattern split once, in the routes' order.
const std::vector<RequestTarget>& patterns() {
    // A function-local static is initialised once even when several threads arrive together, and
    // is only read afterwards, so concurrent requests need no lock.
    static const std::vector<RequestTarget> split = [] {
        std::vector<RequestTarget> out;
        out.reserve(kRoutes.size());
        for (const Route& route : kRoutes) out.emplace_back(route.pattern);
        return out;
    }();
    return split;
}

ApiResponse refusal(const ApiError& error) {
    ApiResponse response = errorResponse(error.status, error.message);
    response.headers = error.headers;
    return response;
}

// HTTP requires a 401 to name the accepted scheme in WWW-Authenticate, so each refusal in
// authenticate is built here.
ApiError unauthorized(const char* message) { return ApiError{401, message, {{"WWW-Authenticate", "Bearer"}}}; }

// The account of the request's bearer token; throws 401 for a missing, malformed or unknown one.
void authenticate(ApiContext& context, RouteCall& call) {
    const std::string& header = call.request.authorization;
    constexpr std::string_view kScheme = "bearer ";
    // The length test must come first, because std::equal reads as many header characters as the
    // scheme has. Only the header's side is lowered, so kScheme itself must stay lower-case;
    // "Bearer " and "BEARER " both fit.
    const bool bearer = header.size() >= kScheme.size() &&
                        std::equal(kScheme.begin(), kScheme.end(), header.begin(), [](char expected, char given) {
                            return expected == std::tolower(static_cast<unsigned char>(given));
                        });
    if (!bearer) throw unauthorized("sign-in required");
    const std::string_view token = std::string_view(header).substr(kScheme.size());
    // The form is checked before hashing, so a malformed token costs no store query.
    if (!isSessionTokenForm(token)) throw unauthorized("malformed token");
    call.tokenHash = sessionTokenHash(token);
    call.account = context.store.accountOfSession(call.tokenHash);
    if (!call.account) throw unauthorized("unknown or revoked token");
}

// The methods the API knows are logged as they are; anything else as "other", so that a log line
// carries nothing a client chose.
std::string_view loggedMethod(const std::string& method) {
    for (const char* known : {"GET", "POST", "PUT", "DELETE"})
        if (method == known) return known;
    return "other";
}

// A store's reason up to its first line: PostgreSQL's detail lines may quote a row's values (a
// hash, a record), which a log must never hold.
std::string_view headline(const char* reason) {
    const std::string_view text(reason);
    // Without a newline find gives npos and the minimum is 200; a newline at 12 gives 12. The view
    // points into the exception's text and must be used while that exception lives.
    return text.substr(0, std::min<std::size_t>(text.find('\n'), 200));
}

}  // namespace

struct Api::State {
    ApiContext context;
    State(Store& store, ApiOptions options) : context(store, std::move(options)) {}

    ApiResponse dispatch(const ApiRequest& request, std::string_view& pattern);
};

ApiResponse Api::State::dispatch(const ApiRequest& request, std::string_view& pattern) {
    // Runs before routing, so an oversized body is logged under "(no route)". A body of exactly
    // the limit passes.
    if (request.body.size() > context.options.maxBodyBytes) throw ApiError{413, "the body is too big"};
    const RequestTarget target(request.target);
    std::string allowed;
    for (std::size_t i = 0; i < kRoutes.size(); ++i) {
        const Route& route = kRoutes[i];
        auto values = match(patterns()[i].segments(), target.segments());
        if (!values) continue;
        // Set before the method check and the handler, so a 405, a 401 or a failing handler is
        // logged under its route.
        pattern = route.pattern;
        if (request.method != route.method) {
            // The loop goes on after a wrong method, since a later row may have the same path with
            // the right one. PATCH on a save's path ends with "GET, PUT, DELETE".
            allowed += (allowed.empty() ? "" : ", ") + std::string(route.method);
            continue;
        }
        // The call refers to request and target without copying them; both outlive the handler,
        // which returns its response by value.
        RouteCall call{request, target, std::move(*values), std::nullopt, {}};
        if (route.signedIn) authenticate(context, call);
        return route.handler(context, call);
    }
    if (allowed.empty()) throw ApiError{404, "no such route"};
    throw ApiError{405, "method not allowed", {{"Allow", allowed}}};
}

Api::Api(Store& store, ApiOptions options) : state_(std::make_unique<State>(store, std::move(options))) {}
// Defined here because unique_ptr can delete State only where its type is complete.
Api::~Api() = default;

ApiResponse Api::handle(const ApiRequest& request) {
    const auto start = std::chrono::steady_clock::now();
    std::string_view pattern = "(no route)";
    ApiResponse response;
    // ApiError does not derive from std::exception, so it needs its own catch clause.
    try {
        response = state_->dispatch(request, pattern);
    } catch (const ApiError& error) {
        response = refusal(error);
    } catch (const std::exception& failure) {
        spdlog::error("kwservices: {} {} failed: {}", loggedMethod(request.method), pattern, headline(failure.what()));
        // The client gets a fixed text; the reason goes to the log only.
        response = errorResponse(500, "internal error");
    }
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    spdlog::debug("kwservices: {} {} {} {:.3f} ms", loggedMethod(request.method), pattern, response.status,
                  took.count());
    return response;
}

}  // namespace kwservices
