/*
 * Handles creating an account, signing in, signing out and showing the current account. Creating
 * and signing in both check the body, then the rate limits, and only then use the store and the
 * password hasher; both end by opening a session. Signing out and showing the account rely on the
 * token hash and account already present in the call. Refusals are thrown as ApiError.
 */
#include "kwservices/AccountRoutes.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>

#include "kwservices/ApiError.h"
#include "kwservices/JsonBody.h"
#include "kwservices/Names.h"
#include "kwservices/SessionToken.h"

namespace kwservices::account_routes {
namespace {

struct Credentials {
    std::string name;
    std::string password;
};

// Runs before the rate limits, so a malformed request uses up none of the caller's allowance. When
// both fields are invalid, the name is the one reported.
Credentials credentialsOf(const RouteCall& call) {
    const JsonBody body(call.request.body);
    Credentials credentials{body.text("name"), body.text("password")};
    if (!isDisplayName(credentials.name))
        throw ApiError{400, "\"name\" must be 3 to 24 of A-Z a-z 0-9 space _ -, not starting or ending with a space"};
    if (!isPassword(credentials.password)) throw ApiError{400, "\"password\" must be 8 to 128 bytes"};
    return credentials;
}

// Builds the error for the caller to throw; a wait of 30 becomes status 429 with "Retry-After:
// 30".
ApiError tooMany(const char* what, int retryAfterSeconds) {
    return ApiError{429, what, {{"Retry-After", std::to_string(retryAfterSeconds)}}};
}

nlohmann::json accountJson(const Account& account) { return {{"id", account.id}, {"name", account.name}}; }

// A new session for the account: the token goes to the client once, its hash to the store.
ApiResponse sessionResponse(ApiContext& context, int status, const Account& account) {
    const std::string token = newSessionToken();
    context.store.addSession(account.id, sessionTokenHash(token), ApiContext::unixNowMs());
    return jsonResponse(status, {{"token", token}, {"account", accountJson(account)}});
}

}  // namespace

ApiResponse createAccount(ApiContext& context, const RouteCall& call) {
    const Credentials credentials = credentialsOf(call);
    // Each creation costs a hash: counted before it is made, whatever the outcome.
    if (const auto wait = context.creationsByPeer.take(call.request.peer, context.steadySeconds()))
        throw tooMany("too many accounts created from this address", *wait);
    // Looking the name up first spares the cost of a hash when it is already taken.
    if (context.store.accountByName(credentials.name)) throw ApiError{409, "the name is taken"};
    const auto account = context.store.createAccount(credentials.name, context.hasher.hash(credentials.password));
    // No account here is treated as the name having been taken since the lookup above.
    if (!account) throw ApiError{409, "the name is taken"};
    return sessionResponse(context, 201, *account);
}

ApiResponse signIn(ApiContext& context, const RouteCall& call) {
    const Credentials credentials = credentialsOf(call);
    const double now = context.steadySeconds();
    // The limiter returns a value, the seconds to wait, only when it refuses. The peer is checked
    // before the name, so a refused peer does not count against the name it tried.
    if (const auto wait = context.signInsByPeer.take(call.request.peer, now))
        throw tooMany("too many sign-in attempts from this address", *wait);
    if (const auto wait = context.signInsByName.take(credentials.name, now))
        throw tooMany("too many sign-in attempts for this name", *wait);
    const auto secret = context.store.accountByName(credentials.name);
    if (!secret) {
        // An unknown name gets the same status and message as a wrong password, so the reply's
        // content does not tell which names exist. The hasher is called on this path too.
        context.hasher.verifyNone(credentials.password);
        throw ApiError{401, "wrong name or password"};
    }
    if (!context.hasher.verify(secret->passwordHash, credentials.password))
        throw ApiError{401, "wrong name or password"};
    return sessionResponse(context, 200, secret->account);
}

ApiResponse signOut(ApiContext& context, const RouteCall& call) {
    // Sessions are stored by token hash, so the hash is enough to remove one.
    context.store.removeSession(call.tokenHash);
    return emptyResponse(204);
}

// The call must carry an account, as it is dereferenced without a test.
ApiResponse me(ApiContext&, const RouteCall& call) { return jsonResponse(200, accountJson(*call.account)); }

}  // namespace kwservices::account_routes
