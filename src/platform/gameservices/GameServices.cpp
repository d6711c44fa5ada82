// The kwservices client: its life in an engine, the session and sign-in, the one HTTP link and
// how its answers read. Saved games, leaderboards and screens are in the files beside this one.
#include "platform/gameservices/GameServices.h"

#include <spdlog/spdlog.h>

#include <utility>

#include "platform/core/EngineLocal.h"
#include "platform/core/Runtime.h"
#include "platform/gameservices/GameServicesState.h"
#include "platform/gameservices/ServicesNames.h"
#include "platform/locale/Localization.h"
#include "platform/prefs/PreferencesStore.h"

namespace engine {

namespace {

namespace sj = services_json;
using Status = SavedGameRequestStatus;
using Outcome = HttpResult::Outcome;

const EngineLocal<std::unique_ptr<GameServices>> kClient;

constexpr const char* kSessionKey = "kwservices.session";
constexpr const char* kPlayerKey = "kwservices.player";

const char* methodName(HttpMethod method) {
    switch (method) {
    case HttpMethod::Get: return "GET";
    case HttpMethod::Post: return "POST";
    case HttpMethod::Put: return "PUT";
    case HttpMethod::Delete: return "DELETE";
    }
    return "?";
}

// Codes not listed, such as 429 and 500, become InternalError; serverAway in the reply tells these
// two from other failures.
Status statusOfHttp(int status) {
    if (status >= 200 && status < 300) return Status::Success;
    if (status == 401 || status == 403) return Status::AuthenticationError;
    if (status == 400 || status == 404 || status == 409 || status == 413 || status == 431) return Status::BadInputError;
    return Status::InternalError;
}

// The answer as the client reads it; every failure is logged once here, without the body.
ServicesReply replyOf(const HttpResult& result, const std::string& what) {
    ServicesReply reply;
    if (result.outcome != Outcome::Answered) {
        reply.status = result.outcome == Outcome::TimedOut ? Status::TimeoutError : Status::InternalError;
        // Garbage means that something did answer, so the server does not count as away, unlike a
        // timeout or a failed connection.
        reply.serverAway = result.outcome != Outcome::Garbage;
        spdlog::warn("kwservices: {}: {}", what, result.reason);
        return reply;
    }
    // Set before the body is parsed, so that call() still recognises a 401 whose body is
    // unreadable.
    reply.httpStatus = result.status;
    // An empty body reads as an empty object, so a success without content stays a success.
    std::optional<sj::json> body = result.body.empty() ? sj::json::object() : sj::objectOf(result.body);
    if (!body) {
        spdlog::warn("kwservices: {}: the answer ({}) is not a JSON object", what, result.status);
        return reply;
    }
    reply.body = std::move(*body);
    reply.status = statusOfHttp(result.status);
    // Being told to slow down (429) counts as away, like the server's own errors, though its
    // status is the same InternalError.
    reply.serverAway = result.status >= 500 || result.status == 429;
    // A saved game not found is how a new one starts: no warning for it.
    if (reply.status != Status::Success)
        spdlog::log(result.status == 404 ? spdlog::level::info : spdlog::level::warn, "kwservices: {}: {} {}", what,
                    result.status, sj::textOf(reply.body, "error").value_or(""));
    return reply;
}

}  // namespace

const char* toString(SavedGameRequestStatus status) {
    switch (status) {
    case Status::Success: return "Success";
    case Status::AuthenticationError: return "AuthenticationError";
    case Status::BadInputError: return "BadInputError";
    case Status::TimeoutError: return "TimeoutError";
    case Status::InternalError: return "InternalError";
    case Status::QueuedOffline: return "QueuedOffline";
    }
    return "InternalError";
}

// Sends one request and hands its reading to done when the link is polled. The link is made at the
// first call and replaced only when the endpoint has changed and nothing is in flight, since
// dropping it earlier would lose answers.
void GameServices::State::call(HttpMethod method, std::string target, std::string body, bool withSession, Done done) {
    const GameServicesEndpoint endpoint = owner.settings.endpointOverride.value_or(owner.settings.config.endpoint);
    // A new address applies once the link has answered everything sent on the old one.
    if (!link || (endpoint != linkEndpoint && link->inFlight() == 0)) {
        link = std::make_unique<HttpLink>(endpoint.host, endpoint.port);
        linkEndpoint = endpoint;
    }
    // Built before target is moved into the request below.
    std::string what = std::string(methodName(method)) + " " + target;
    HttpRequest request{method, std::move(target), std::move(body), withSession ? token : std::string()};
    // Remembers which session the request belongs to. If it went out at epoch 3 and the player has
    // since signed in again, making it 4, a late 401 speaks of the old token and must not end the
    // new session.
    const unsigned epoch = sessionEpoch;
    link->send(std::move(request), owner.settings.requestTimeoutSeconds,
               [this, what = std::move(what), withSession, epoch, done = std::move(done)](const HttpResult& result) {
                   ServicesReply reply = replyOf(result, what);
                   if (withSession && reply.httpStatus == 401 && epoch == sessionEpoch) {
                       spdlog::info("kwservices: the session was revoked; signed out");
                       // Done before the callback, which therefore already finds the client signed
                       // out.
                       forgetSession();
                   }
                   done(reply);
               });
}

// Raising the epoch makes answers to requests of the previous session stale. Until
// InitializeInstance() has supplied the preferences, the session lives in memory only.
void GameServices::State::keepSession(const sj::Session& session) {
    token = session.token;
    player = session.name;
    authenticated = true;
    ++sessionEpoch;
    if (!prefs) return;
    prefs->setString(kSessionKey, token);
    prefs->setString(kPlayerKey, player);
    prefs->save();
}

// The epoch rises here too, so an answer still under way cannot bring the session back or end a
// later one.
void GameServices::State::forgetSession() {
    token.clear();
    player.clear();
    authenticated = false;
    open.clear();
    ++sessionEpoch;
    if (!prefs) return;
    prefs->deleteKey(kSessionKey);
    prefs->deleteKey(kPlayerKey);
    prefs->save();
}

double GameServices::State::realTime() const { return runtime.time().realTime; }

std::string GameServices::State::phrase(const std::string& name) const {
    const Localization* locale = runtime.service<Localization>();
    // Without a localisation service the phrase's key is shown in its place.
    return locale ? locale->get(name) : name;
}

GameServices::GameServices() : state_(std::make_unique<State>(Runtime::current(), *this)) {
    // Registering with the runtime is what lets the engine's frame find this client and poll it.
    state_->runtime.provide<GameServices>(this);
}

GameServices::~GameServices() {
    // Withdraws the registration only if it is still this client's, so that another one registered
    // since then stays.
    if (state_->runtime.service<GameServices>() == this) state_->runtime.provide<GameServices>(nullptr);
}

// Creates the client on first use, while existing() only looks it up and may return null.
GameServices& GameServices::current() {
    std::unique_ptr<GameServices>& held = kClient.value();
    if (!held) held.reset(new GameServices());
    return *held;
}

GameServices* GameServices::existing() {
    return Runtime::exists() ? Runtime::current().service<GameServices>() : nullptr;
}

// Only the first call sets the client up; later ones change nothing but the saved-games switch.
// The preferences are kept by pointer and must outlive their use here.
void GameServices::InitializeInstance(PreferencesStore& prefs, bool enableSavedGames) {
    State& s = *state_;
    s.savedGames = enableSavedGames;
    if (s.initialized) return;
    s.initialized = true;
    s.prefs = &prefs;
    s.cache.emplace(prefs, "kwservices.cache", false);
    s.pending.emplace(prefs, "kwservices.pending", true);
    // A stored token does not by itself count as signed in: keepSession() sets authenticated, once
    // a silent Authenticate() has had the server accept the token.
    s.token = prefs.getString(kSessionKey);
    s.player = prefs.getString(kPlayerKey);
    if (!s.token.empty() && !sj::isToken(s.token)) {
        spdlog::warn("kwservices: the session kept on this device does not read; signed out");
        s.forgetSession();
    }
    // Commits kept by an earlier run go as soon as there is a session to send them with.
    s.nextRetry = State::Clock::now();
}

void GameServices::Activate() { state_->activated = true; }
bool GameServices::activated() const { return state_->activated; }
bool GameServices::savedGamesEnabled() const { return state_->savedGames; }
bool GameServices::IsAuthenticated() const { return state_->authenticated && state_->holdsSession(); }
std::string GameServices::userName() const { return state_->holdsSession() ? state_->player : std::string(); }

// A silent call checks the stored token with the server and shows nothing; otherwise the sign-in
// sheet opens. Results known at once still go through answerLater(), so the callback does not run
// inside this call.
void GameServices::Authenticate(bool silent, AuthCallback callback) {
    State& s = *state_;
    if (silent) {
        if (!s.holdsSession()) return s.answerLater([callback = std::move(callback)] { callback(false); });
        const unsigned epoch = s.sessionEpoch;
        return s.call(HttpMethod::Get, "/v1/me", "", true, [&s, epoch, callback](const ServicesReply& reply) {
            const std::optional<std::string> name = sj::textOf(reply.body, "name");
            // If the player signed out or in while the check was under way, the epoch differs and
            // the answer is reported as a failure, without touching the newer state.
            const bool accepted = reply.status == Status::Success && name && epoch == s.sessionEpoch;
            // Keeps the same token but takes the name the server gave.
            if (accepted) s.keepSession(sj::Session{s.token, *name});
            callback(accepted);
        });
    }
    if (IsAuthenticated()) return s.answerLater([callback = std::move(callback)] { callback(true); });
    // Callers that arrive while the sheet is open join the list and share its one result.
    s.signInWaiting.push_back(std::move(callback));
    if (s.signingIn) return;
    s.signingIn = true;
    s.sheet.open([this](const std::string& name, const std::string& password,
                        bool create) { submitSignIn(name, password, create); },
                 [this] { cancelSignIn(); });
}

namespace {

// The server's refusal of a sign-in, in the player's words.
const char* refusalPhrase(const ServicesReply& reply) {
    // These codes have their meaning for sign-in only: a 401 here is a wrong password, and as the
    // request carries no session, call() does not sign anyone out for it.
    switch (reply.httpStatus) {
    case 400: return "servicesNameForm";
    case 401: return "servicesWrongPassword";
    case 409: return "servicesNameTaken";
    case 429: return "servicesTooManyAttempts";
    default: return reply.serverAway ? "servicesUnreachable" : "servicesServerError";
    }
}

}  // namespace

void GameServices::submitSignIn(const std::string& name, const std::string& password, bool create) {
    State& s = *state_;
    if (!s.signingIn) return;
    // The form is checked on the device first, so a name or password of the wrong form costs no
    // request and the sheet stays open for another try.
    if (!services_names::isDisplayName(name)) return s.sheet.showError(s.phrase("servicesNameForm"));
    if (!services_names::isPassword(password)) return s.sheet.showError(s.phrase("servicesPasswordForm"));
    s.sheet.showWaiting();
    // Numbers the submission so that a late answer can be recognised. If attempt 5 is sent and the
    // player cancels, endSignIn() makes the counter 6 and the answer to 5 is ignored.
    const unsigned attempt = ++s.signInAttempt;
    const sj::json body{{"name", name}, {"password", password}};
    s.call(HttpMethod::Post, create ? "/v1/accounts" : "/v1/sessions", body.dump(), false,
           [&s, attempt](const ServicesReply& reply) {
               if (!s.signingIn || attempt != s.signInAttempt) return;
               const std::optional<sj::Session> session =
                   reply.status == Status::Success ? sj::sessionOf(reply.body) : std::nullopt;
               // A refusal leaves signingIn set and the callbacks waiting, so the player can try
               // again. A successful status whose body holds no session also ends up here, as a
               // server error.
               if (!session) return s.sheet.showError(s.phrase(refusalPhrase(reply)));
               s.keepSession(*session);
               spdlog::info("kwservices: signed in as {}", session->name);
               s.endSignIn(true);
           });
}

void GameServices::cancelSignIn() {
    if (state_->signingIn) state_->endSignIn(false);
}

bool GameServices::signInWaiting() const { return state_->signingIn; }

// Closes the sheet and answers all waiting callers once. The list is emptied first and the
// callbacks run later from poll(), so one that calls Authenticate() again starts a fresh sign-in.
void GameServices::State::endSignIn(bool success) {
    signingIn = false;
    ++signInAttempt;
    sheet.close();
    for (AuthCallback& callback : std::exchange(signInWaiting, {}))
        answerLater([callback = std::move(callback), success] { callback(success); });
}

void GameServices::SignOut() {
    State& s = *state_;
    if (!s.holdsSession()) return;
    // Must precede forgetSession(), because call() copies the token into the request. The sign-out
    // on the device does not wait for the answer, and the raised epoch makes a 401 to this request
    // harmless.
    s.call(HttpMethod::Delete, "/v1/sessions/current", "", true, [](const ServicesReply&) {});
    s.forgetSession();
    spdlog::info("kwservices: signed out");
}

bool GameServices::screenOpen() const {
    const State& s = *state_;
    return s.sheet.isOpen() || s.leaderboard.isOpen() || s.savedGamesScreen.isOpen();
}

std::size_t GameServices::pendingCommits() const { return state_->pending ? state_->pending->size() : 0; }

std::size_t GameServices::requestsInFlight() const {
    // Callbacks still queued count as well, so zero means that neither the network nor poll() owes
    // an answer.
    return (state_->link ? state_->link->inFlight() : 0) + state_->answers.size();
}

// Network answers are handled first, so callbacks they queue run in the same poll.
void GameServices::poll() {
    State& s = *state_;
    if (s.link) s.link->poll();
    s.retryPending();
    // The queue is swapped out before it is run: an answer queued by one of these callbacks waits
    // for the next poll and does not alter the list being walked.
    for (std::function<void()>& answer : std::exchange(s.answers, {})) answer();
}

}  // namespace engine
