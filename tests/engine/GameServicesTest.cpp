// The game-services client against a small loopback HTTP server of the test's own, which answers
// as told: the faults of a server that is silent, answers garbage, closes or is not there, a
// revoked session, the commits kept while the server is away, and the copy of a game opened
// offline. The configuration file is read strictly.
#include <gtest/gtest.h>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http.hpp>
#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/gameservices/GameServices.h"
#include "platform/prefs/PreferencesStore.h"
#include "support/FreePort.h"
#include "support/Harness.h"
#include "support/LogCapture.h"
#include "support/OnClock.h"
#include "support/ScopedEnv.h"
#include "support/TempFolder.h"

using namespace engine;

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;
using json = nlohmann::json;
using Status = SavedGameRequestStatus;

// The session that Device writes into the preferences to stand for an earlier sign-in. The sign-in
// tests compare with it both the header the client sends and what is left in the preferences.
const std::string kToken(64, 'a');
// The saved game that Device opens and commits to. The client's preference keys end with this
// name, as the last test reads them.
constexpr const char* kGame = "QUILLMOORKWGAME";

// What the test's server does with a request.
struct Answer {
    // Reply writes a proper HTTP response. Silent reads the request and keeps the connection open
    // without a word, Garbage writes bytes that are not HTTP, and Close hangs up without writing
    // anything.
    enum class Kind { Reply, Silent, Garbage, Close };
    Kind kind = Kind::Reply;
    int status = 200;
    std::string body;
    std::string after;  // bytes sent after the reply, unasked
};
using Rule = std::function<Answer(const http::request<http::string_body>&)>;

// A null body becomes an empty string. Dumping it would send the four letters "null", which
// reply(204) must not do.
Answer reply(int status, const json& body = json()) {
    return {Answer::Kind::Reply, status, body.is_null() ? "" : body.dump(), ""};
}
Answer of(Answer::Kind kind) { return {kind, 0, "", ""}; }

// A saved game as the server describes it, without its contents. A test that needs contents adds
// the "data" field itself.
json metadata(const std::string& name, std::int64_t version, std::int64_t playTimeMs) {
    return {{"name", name},
            {"description", "the game"},
            {"playTimeMs", playTimeMs},
            {"version", version},
            {"modifiedUnixMs", 1700000000000}};
}

// An HTTP/1.1 server on 127.0.0.1, on its own thread, answering each request by the rule of the
// moment; it records every request it reads.
class StubServer {
public:
    // By the time the constructor returns the port is known and the socket is listening, so a
    // client can connect at once even if the thread has not yet begun to run.
    explicit StubServer(Rule rule) : rule_(std::move(rule)) {
        acceptor_.open(tcp::v4());
        acceptor_.set_option(tcp::acceptor::reuse_address(true));
        // Port 0 lets the system choose a free one, which is read back below once the socket is
        // bound. Servers of tests running side by side therefore do not collide.
        acceptor_.bind(tcp::endpoint(asio::ip::address_v4::loopback(), 0));
        acceptor_.listen();
        port_ = acceptor_.local_endpoint().port();
        // Must come before the thread starts: run() returns as soon as it has no work, and this
        // pending accept is the work that keeps it going.
        accept();
        thread_ = std::thread([this] { io_.run(); });
    }
    ~StubServer() {
        // An accept is always pending, so run() would not end by itself and the join would wait
        // forever. Stopping first lets the thread leave.
        io_.stop();
        thread_.join();
    }
    StubServer(const StubServer&) = delete;
    StubServer& operator=(const StubServer&) = delete;

    std::uint16_t port() const { return port_; }
    // The test's thread swaps the rule while the server's thread may be using it. answer() holds
    // the same mutex while the rule runs, so the old rule is finished once this returns, and a
    // rule must not itself call setRule() or requests(), which would deadlock.
    void setRule(Rule rule) {
        std::lock_guard lock(mutex_);
        rule_ = std::move(rule);
    }
    // Returns a copy made under the lock, which a test can examine while the server goes on
    // recording.
    std::vector<http::request<http::string_body>> requests() const {
        std::lock_guard lock(mutex_);
        return requests_;
    }

private:
    // All that a connection's pending operations point into. Each handler holds a shared pointer
    // to it, so it lives as long as something is under way, and its socket closes when the last
    // handler lets go.
    struct Session {
        explicit Session(tcp::socket s) : socket(std::move(s)) {}
        tcp::socket socket;
        beast::flat_buffer buffer;
        http::request<http::string_body> request;
        http::response<http::string_body> response;
        std::string extra;
    };

    void accept() {
        acceptor_.async_accept([this](beast::error_code ec, tcp::socket socket) {
            if (ec) return;
            read(std::make_shared<Session>(std::move(socket)));
            // Each accept serves one connection only, so the next is requested at once. Otherwise
            // a client that connects again after a fault would never be served.
            accept();
        });
    }

    void read(const std::shared_ptr<Session>& session) {
        // The message is parsed into a fresh request each time, while the buffer is kept, since it
        // may already hold the first bytes of the following request.
        session->request = {};
        http::async_read(session->socket, session->buffer, session->request,
                         [this, session](beast::error_code ec, std::size_t) {
                             // On an error, such as the client hanging up, nothing new is started.
                             // The session loses its last owner and is freed.
                             if (!ec) answer(session);
                         });
    }

    void answer(const std::shared_ptr<Session>& session) {
        Answer answer;
        {
            std::lock_guard lock(mutex_);
            // Recorded before the rule decides, so requests that are then dropped, left waiting or
            // answered with garbage are counted as well.
            requests_.push_back(session->request);
            answer = rule_(session->request);
        }
        switch (answer.kind) {
        // Without this extra owner the session would be freed on return and its socket closed. The
        // client would then see a closed connection instead of silence, and no time-out.
        case Answer::Kind::Silent: held_.push_back(session); return;
        case Answer::Kind::Close: session->socket.close(); return;
        case Answer::Kind::Garbage: {
            // Static because the write only points to the bytes and finishes after this function
            // has returned. No further read is started, so the connection closes once they are
            // sent.
            static const std::string kGarbage = "HELLO THERE\r\n\r\n";
            asio::async_write(session->socket, asio::buffer(kGarbage), [session](beast::error_code, std::size_t) {});
            return;
        }
        case Answer::Kind::Reply: break;
        }
        // The 11 is how the library writes HTTP/1.1. Together with keep-alive and the length that
        // prepare_payload() fills in, it lets the client use the connection again.
        session->response = {static_cast<http::status>(answer.status), 11};
        session->response.set(http::field::content_type, "application/json");
        session->response.body() = answer.body;
        session->response.keep_alive(true);
        session->response.prepare_payload();
        http::async_write(session->socket, session->response,
                          [this, session, after = answer.after](beast::error_code ec, std::size_t) {
                              if (ec) return;
                              if (after.empty()) return read(session);
                              // The extra bytes need a home that outlasts the asynchronous write,
                              // and the session is one. The next request is read only after they
                              // have gone out.
                              session->extra = after;
                              asio::async_write(session->socket, asio::buffer(session->extra),
                                                [this, session](beast::error_code, std::size_t) { read(session); });
                          });
    }

    asio::io_context io_;
    tcp::acceptor acceptor_{io_};
    std::uint16_t port_ = 0;
    // Guards rule_ and requests_, the two members that both threads touch. The port is fixed
    // before the thread starts and needs no lock.
    mutable std::mutex mutex_;
    Rule rule_;
    std::vector<http::request<http::string_body>> requests_;
    std::vector<std::shared_ptr<Session>> held_;  // the io thread's own: sessions never answered
    std::thread thread_;
};

// One engine and its client aimed at a port, its frames run against real time since sockets keep
// real time. A kept session may be given, as a later start finds it in the preferences.
struct Device {
    explicit Device(std::uint16_t port, bool withSession = true,
                    test::HarnessOptions options = test::withoutGameScenes())
        : harness(std::move(options)), services(clientOf(harness)) {
        // Inside this scope the harness's engine is the current one, which the client's calls here
        // depend on.
        auto scope = harness.enter();
        services.settings.endpointOverride = GameServicesEndpoint{"127.0.0.1", port};
        // Half a second until a time-out and a tenth between retries keep the fault tests short,
        // and both lie far below the ten seconds that framesUntil() allows.
        services.settings.requestTimeoutSeconds = 0.5;
        services.settings.retrySeconds = 0.1;
        // The preferences are filled before the client is started with them, as they would be
        // after an earlier run. Without a session the client finds only what the data folder
        // already holds.
        if (withSession) {
            harness.prefs().setString("kwservices.session", kToken);
            harness.prefs().setString("kwservices.player", "Ada");
        }
        services.InitializeInstance(harness.prefs());
        services.Activate();
    }
    // The client is fetched with the given harness entered, so a test gets the one that belongs to
    // this engine and not to another.
    static GameServices& clientOf(test::Harness& h) {
        auto scope = h.enter();
        return GameServices::current();
    }
    // Runs frames until the condition holds and returns false when the limit of real time passes
    // first. The condition may be tested many times, so it should be cheap.
    bool framesUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
        return test::untilOnClock(
            done, [&] { harness.frame(); }, limit);
    }
    // Opens the game and waits for the answer.
    std::pair<Status, SavedGameMetadata> open(DataSource source = DataSource::ReadCacheOrNetwork) {
        std::optional<std::pair<Status, SavedGameMetadata>> answer;
        services.OpenWithAutomaticConflictResolution(
            kGame, source, ConflictResolutionStrategy::UseLongestPlaytime,
            [&](Status s, const SavedGameMetadata& m) { answer.emplace(s, m); });
        // The handler writes into a local variable by reference, so the wait must come before the
        // return. If it runs out, the failure is recorded here and the caller gets an error
        // status.
        EXPECT_TRUE(framesUntil([&] { return answer.has_value(); }));
        return answer.value_or(std::pair{Status::InternalError, SavedGameMetadata{}});
    }
    std::string read(const SavedGameMetadata& game) {
        std::optional<std::string> data;
        services.ReadBinaryData(game, [&](Status s, const std::vector<std::uint8_t>& bytes) {
            // A failed read becomes the text "(failed)", which a comparison can tell from a game
            // that holds no data.
            data = s == Status::Success ? std::string(bytes.begin(), bytes.end()) : "(failed)";
        });
        EXPECT_TRUE(framesUntil([&] { return data.has_value(); }));
        return data.value_or("");
    }
    std::pair<Status, SavedGameMetadata> commit(const SavedGameMetadata& game, const std::string& data) {
        std::optional<std::pair<Status, SavedGameMetadata>> answer;
        // The empty update changes no description. The tests rely on this to see that the one
        // already kept is sent along.
        services.CommitUpdate(game, {}, std::vector<std::uint8_t>(data.begin(), data.end()),
                              [&](Status s, const SavedGameMetadata& m) { answer.emplace(s, m); });
        EXPECT_TRUE(framesUntil([&] { return answer.has_value(); }));
        return answer.value_or(std::pair{Status::InternalError, SavedGameMetadata{}});
    }
    Status fetchAll() {
        std::optional<Status> answer;
        services.FetchAllSavedGames(DataSource::ReadNetworkOnly,
                                    [&](Status s, const std::vector<SavedGameMetadata>&) { answer = s; });
        EXPECT_TRUE(framesUntil([&] { return answer.has_value(); }));
        return answer.value_or(Status::Success);
    }
    // Records no failure of its own. If no answer comes within five seconds the optional stays
    // empty, which equals neither true nor false, so the caller's comparison fails.
    std::optional<bool> authenticate(bool silent) {
        std::optional<bool> answer;
        services.Authenticate(silent, [&](bool ok) { answer = ok; });
        framesUntil([&] { return answer.has_value(); }, std::chrono::seconds(5));
        return answer;
    }

    // Declared before the reference to the client, because the constructor initialises that
    // reference from the harness.
    test::Harness harness;
    GameServices& services;
};

// A server that keeps every saved game it is sent, by the rule of versions and play times.
Rule savesServer(json& saves) {
    // Holds the test's JSON by reference and changes it on the server's thread, so it must be
    // declared before the server and outlive it.
    return [&saves](const http::request<http::string_body>& request) {
        const std::string target(request.target());
        if (target == "/v1/me") return reply(200, {{"id", 1}, {"name", "Ada"}});
        // The name is what follows the last slash of the path: a target ending in
        // "/QUILLMOORKWGAME" gives "QUILLMOORKWGAME".
        const std::string name = target.substr(target.rfind('/') + 1);
        if (request.method() == http::verb::get)
            return saves.contains(name) ? reply(200, saves[name]) : reply(404, {{"error", "no such saved game"}});
        const json body = json::parse(request.body());
        // An unknown name counts as version 0, so its first commit is stored as version 1; a game
        // at version 4 moves on to 5. The version sent by the client is not compared, and every
        // commit is taken.
        const std::int64_t version = saves.contains(name) ? saves[name]["version"].get<std::int64_t>() : 0;
        json stored = metadata(name, version + 1, body["playTimeMs"]);
        stored["description"] = body["description"];
        stored["data"] = body["data"];
        saves[name] = stored;
        // A commit is answered with the metadata alone. The contents stay in the store, where a
        // later GET returns them.
        stored.erase("data");
        return reply(200, {{"save", stored}, {"kept", "incoming"}});
    };
}

TEST(GameServicesConfig, ReadsOnlyWellFormedFiles) {
    std::string error;
    const auto read =
        GameServicesConfig::parse(R"({"server": "10.1.2.3:6000", "experienceLeaderboard": "xp.v2"})", error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->endpoint, (GameServicesEndpoint{"10.1.2.3", 6000}));
    EXPECT_EQ(read->experienceLeaderboard, "xp.v2");
    const auto serverOnly = GameServicesConfig::parse(R"({"server": "services.example:5080"})", error);
    ASSERT_TRUE(serverOnly) << error;
    EXPECT_EQ(serverOnly->experienceLeaderboard, "kw_experience");

    const std::string longId(65, 'x');
    // Each text breaks one thing: broken or wrongly shaped JSON, a server that is absent, not
    // text, without a port, with port 0 or 70000, or with a space in its name, a key that is not
    // known, and a leaderboard that is empty, has a space, is a number or has 65 characters.
    for (const std::string& bad : std::vector<std::string>{
             "", "{", "[]", R"("127.0.0.1:5080")", R"({})", R"({"server": 5080})", R"({"server": "127.0.0.1"})",
             R"({"server": "127.0.0.1:0"})", R"({"server": "127.0.0.1:70000"})", R"({"server": "bad host:1"})",
             R"({"server": "127.0.0.1:5080", "leaderboard": "x"})",
             R"({"server": "127.0.0.1:5080", "experienceLeaderboard": ""})",
             R"({"server": "127.0.0.1:5080", "experienceLeaderboard": "two words"})",
             R"({"server": "127.0.0.1:5080", "experienceLeaderboard": 3})",
             R"({"server": "127.0.0.1:5080", "experienceLeaderboard": ")" + longId + R"("})"}) {
        // Cleared each time, so the message of an earlier text cannot pass for the message of this
        // one.
        error.clear();
        EXPECT_FALSE(GameServicesConfig::parse(bad, error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
}

TEST(GameServicesConfig, PrefersTheUsersFileThenTheGamesThenTheDefaults) {
    test::TempFolder folder("kw-services-config");
    const auto write = [](const std::filesystem::path& path, const std::string& text) {
        std::filesystem::create_directories(path.parent_path());
        // The stream is a temporary, closed at the end of the statement, so the whole text is in
        // the file before load() reads it.
        std::ofstream(path) << text;
    };
    const std::filesystem::path user = folder.path() / "config" / "artillery-battle" / "services.json";
    const std::filesystem::path assets = folder.path() / "assets";
    // Points the lookup of the user's file into the temporary folder, so a configuration on the
    // machine running the test has no influence.
    test::ScopedEnv xdg("XDG_CONFIG_HOME", (folder.path() / "config").string());

    // Neither file exists yet. The steps below add first the game's file and then the user's, and
    // each must win over what came before.
    EXPECT_EQ(GameServicesConfig::load(assets.string()).endpoint, (GameServicesEndpoint{"127.0.0.1", 5080}));
    write(assets / "data" / "services.json", R"({"server": "127.0.0.2:5081"})");
    EXPECT_EQ(GameServicesConfig::load(assets.string()).endpoint, (GameServicesEndpoint{"127.0.0.2", 5081}));
    write(user, R"({"server": "127.0.0.3:5082", "experienceLeaderboard": "mine"})");
    EXPECT_EQ(GameServicesConfig::load(assets.string()).experienceLeaderboard, "mine");
    write(user, R"({"server": "127.0.0.3"})");  // a typing mistake: the game's own file applies
    EXPECT_EQ(GameServicesConfig::load(assets.string()).endpoint, (GameServicesEndpoint{"127.0.0.2", 5081}));
}

// Each fault is one request's failure; the frames go on while it lasts, and the next request
// reaches the server again on a new connection.
TEST(GameServicesClient, AServerThatFailsIsAnErrorAndTheNextRequestConnectsAgain) {
    const std::string large(std::size_t{70} * 1024, 'x');  // past the 64 KiB an answer may have
    // Silence alone is a time-out; every other fault is an internal error. "another shape" is
    // valid JSON whose name is a number, so being parseable is not enough, and the answer that is
    // too large is well formed apart from its size.
    const struct {
        const char* fault;
        Answer answer;
        Status status;
    } faults[] = {
        {"silent", of(Answer::Kind::Silent), Status::TimeoutError},
        {"garbage", of(Answer::Kind::Garbage), Status::InternalError},
        {"closes", of(Answer::Kind::Close), Status::InternalError},
        {"not JSON", {Answer::Kind::Reply, 200, "<html>hello</html>", ""}, Status::InternalError},
        {"another shape", reply(200, {{"saves", {{{"name", 3}}}}}), Status::InternalError},
        {"too large", reply(200, {{"saves", json::array()}, {"padding", large}}), Status::InternalError},
        {"fails", reply(500, {{"error", "the store failed"}}), Status::InternalError},
    };
    for (const auto& [fault, answer, status] : faults) {
        SCOPED_TRACE(fault);
        // The rule runs on the server's thread, so it gets its own copy of the answer.
        StubServer server([answer = answer](const auto&) { return answer; });
        Device device(server.port());
        int frames = 0;
        std::optional<Status> got;
        device.services.FetchAllSavedGames(DataSource::ReadNetworkOnly,
                                           [&](Status s, const std::vector<SavedGameMetadata>&) { got = s; });
        // The counter goes up each time the condition is tested, before and between frames. A
        // count above 1 means that at least one frame ran before the answer was there.
        EXPECT_TRUE(device.framesUntil([&] { return ++frames && got.has_value(); }));
        EXPECT_EQ(got, status);
        EXPECT_GT(frames, 1);  // answered inside a later frame's poll, never inside the call
        // The fault is over, but the client is the same one. Success now needs a usable
        // connection, whatever state the failed request left the old one in.
        server.setRule([](const auto&) { return reply(200, {{"saves", json::array()}}); });
        EXPECT_EQ(device.fetchAll(), Status::Success);
    }
}

// A server may say something on a kept connection between answers (a time-out notice before it
// closes): the next request must not take it for its answer.
TEST(GameServicesClient, WhatAServerSaysUnaskedIsNotTheNextAnswer) {
    Answer first = reply(200, {{"saves", json::array()}});
    // A complete HTTP response in itself. Left unread on the kept connection, it would look just
    // like the answer to the following request and turn that into a failure.
    first.after = "HTTP/1.1 408 Request Timeout\r\nContent-Length: 0\r\n\r\n";
    StubServer server([&](const auto&) { return first; });
    Device device(server.port());
    EXPECT_EQ(device.fetchAll(), Status::Success);
    first.after.clear();
    // The condition is never true, so this simply runs frames for a tenth of a second, with the
    // notice arriving while no request is waiting. The false it returns is expected.
    device.framesUntil([] { return false; }, std::chrono::milliseconds(100));
    EXPECT_EQ(device.fetchAll(), Status::Success);
}

TEST(GameServicesClient, NothingListeningIsAQuickInternalError) {
    // A port where nobody listens refuses the connection at once. The result is therefore an
    // internal error and not the time-out that a silent server gives.
    Device device(test::freeTcpPort());
    EXPECT_EQ(device.fetchAll(), Status::InternalError);
    EXPECT_EQ(device.services.requestsInFlight(), 0u);
}

TEST(GameServicesClient, AHostNameIsResolvedWithoutHoldingTheFrame) {
    StubServer server([](const auto&) { return reply(200, {{"saves", json::array()}}); });
    Device device(server.port());
    // The endpoint is replaced after the client was started, so this also shows that the setting
    // is read when a request is made.
    device.services.settings.endpointOverride = GameServicesEndpoint{"localhost", server.port()};
    EXPECT_EQ(device.fetchAll(), Status::Success);
    ASSERT_EQ(server.requests().size(), 1u);
    // The header carries the name as it was configured and not the address it was resolved to.
    EXPECT_EQ(server.requests()[0][http::field::host], "localhost:" + std::to_string(server.port()));
}

TEST(GameServicesClient, SilentSignInChecksTheKeptSessionAndA401ForgetsIt) {
    StubServer server([](const auto& request) {
        // Only the exact kept token is accepted, so the successful sign-in below proves that the
        // client sent it in the header.
        if (request[http::field::authorization] != "Bearer " + kToken) return reply(401, {{"error", "no session"}});
        return reply(200, {{"id", 7}, {"name", "Ada"}});
    });
    Device device(server.port());
    EXPECT_FALSE(device.services.IsAuthenticated());  // not before the server said so
    EXPECT_EQ(device.authenticate(true), true);
    EXPECT_TRUE(device.services.IsAuthenticated());
    EXPECT_EQ(device.services.userName(), "Ada");

    // The refusal meets an ordinary fetch and not a sign-in. It ends the session all the same: the
    // client is signed out, the name is emptied and the token leaves the preferences.
    server.setRule([](const auto&) { return reply(401, {{"error", "the session was revoked"}}); });
    EXPECT_EQ(device.fetchAll(), Status::AuthenticationError);
    EXPECT_FALSE(device.services.IsAuthenticated());
    EXPECT_EQ(device.services.userName(), "");
    EXPECT_FALSE(device.harness.hasPref("kwservices.session"));
    EXPECT_EQ(device.authenticate(true), false);  // nothing left to check
}

TEST(GameServicesClient, ASessionIsKeptWhenTheServerCannotBeReached) {
    Device device(test::freeTcpPort());
    // Being unable to ask is not a refusal. The sign-in fails for now, but the token stays, so a
    // later attempt can still succeed, in contrast to the 401 in the test above.
    EXPECT_EQ(device.authenticate(true), false);
    EXPECT_EQ(device.harness.prefString("kwservices.session"), kToken);
}

TEST(GameServicesClient, InteractiveSignInSaysTheRefusalAndKeepsTheSessionItGets) {
    const std::string issued(64, 'b');
    StubServer server([&](const auto& request) {
        if (request.method() == http::verb::delete_) return reply(204);  // the sign-out
        const json body = json::parse(request.body());
        if (body["password"] != "correct horse") return reply(401, {{"error", "wrong name or password"}});
        return reply(200, {{"token", issued}, {"account", {{"id", 3}, {"name", body["name"]}}}});
    });
    // Captures from the debug level up, so that the check for the token and the passwords further
    // down covers the talkative messages as well.
    test::LogCapture log(spdlog::level::debug);
    Device device(server.port(), false);
    std::optional<bool> answer;
    device.services.Authenticate(false, [&](bool ok) { answer = ok; });
    ASSERT_TRUE(device.services.signInWaiting());

    device.services.submitSignIn("Ad", "correct horse", false);  // too short: refused here, nothing sent
    device.services.submitSignIn("Ada", "short", false);
    device.services.submitSignIn("Ada", "wrong password", false);
    // The first two submissions are refused by the client, so the one request is the wrong
    // password. The server records a request before it answers, so the count alone could be
    // reached too early; nothing may be in flight either.
    ASSERT_TRUE(
        device.framesUntil([&] { return server.requests().size() == 1 && device.services.requestsInFlight() == 0; }));
    EXPECT_TRUE(device.services.signInWaiting());
    // A refusal does not answer Authenticate(). The sign-in stays open for another try, and the
    // same callback hears of the success below.
    EXPECT_FALSE(answer);

    device.services.submitSignIn("Ada", "correct horse", false);
    ASSERT_TRUE(device.framesUntil([&] { return answer.has_value(); }));
    EXPECT_TRUE(*answer);
    EXPECT_TRUE(device.services.IsAuthenticated());
    EXPECT_EQ(device.services.userName(), "Ada");
    EXPECT_EQ(device.harness.prefString("kwservices.session"), issued);
    EXPECT_EQ(std::string(server.requests().back().target()), "/v1/sessions");
    EXPECT_EQ(log.count(issued) + log.count("correct horse") + log.count("wrong password"), 0);

    std::optional<bool> cancelled;
    // Signing out first makes the next Authenticate() a new question to the player, which is then
    // cancelled. The server's rule answers the DELETE this sends before it looks for a body.
    device.services.SignOut();
    device.services.Authenticate(false, [&](bool ok) { cancelled = ok; });
    device.services.cancelSignIn();
    EXPECT_FALSE(cancelled);  // answered inside poll(), not inside the cancel
    ASSERT_TRUE(device.framesUntil([&] { return cancelled.has_value(); }));
    EXPECT_FALSE(*cancelled);
    EXPECT_FALSE(device.services.IsAuthenticated());
}

TEST(GameServicesClient, ACommitAddsThePlayedTimeAndKeepsTheDescription) {
    json saves;
    saves[kGame] = metadata(kGame, 4, 60'000);
    saves[kGame]["data"] = "1&2&3";
    StubServer server(savesServer(saves));
    Device device(server.port());
    const auto [opened, game] = device.open();
    ASSERT_EQ(opened, Status::Success);
    EXPECT_EQ(game.version, 4);
    EXPECT_EQ(device.read(game), "1&2&3");

    device.harness.seconds(2.0);  // two seconds of this engine's clock
    const auto [committed, kept] = device.commit(game, "4&5&6");
    ASSERT_EQ(committed, Status::Success);
    const json sent = json::parse(server.requests().back().body());
    EXPECT_EQ(sent["version"], 4);
    // 60,000 ms were stored and two seconds passed since the opening, which makes 62,000. The
    // tolerance of 100 ms allows for the extra frames run while waiting for answers.
    EXPECT_NEAR(sent["playTimeMs"].get<double>(), 62'000, 100);
    EXPECT_EQ(sent["description"], "the game");
    // The commit names version 4, the one it was opened at, and the server's answer raises it to
    // 5. The returned metadata is the one to use for a following commit.
    EXPECT_EQ(kept.version, 5);
    EXPECT_EQ(device.read(kept), "4&5&6");
}

TEST(GameServicesClient, ACommitWhileTheServerIsAwayIsKeptAndSentWhenItIsBack) {
    json saves;
    test::TempFolder data("kw-services-device");
    test::HarnessOptions options = test::withoutGameScenes();
    // The folder belongs to the test and not to a harness, so the second device finds the
    // preferences that the first one wrote.
    options.dataDir = data.path();
    StubServer server(savesServer(saves));
    {
        Device device(server.port(), true, options);
        // The server knows no such game and answers 404, yet the opening succeeds: a game that
        // does not exist yet is a new one and not an error.
        const auto [opened, game] = device.open();
        ASSERT_EQ(opened, Status::Success);
        server.setRule([](const auto&) { return of(Answer::Kind::Close); });
        EXPECT_EQ(device.commit(game, "older").first, Status::QueuedOffline);
        EXPECT_EQ(device.commit(game, "newer").first, Status::QueuedOffline);  // replaces the older
        // One commit is kept for each game, the latest. The read after it must return the kept
        // data, since the server still closes every connection.
        EXPECT_EQ(device.services.pendingCommits(), 1u);
        EXPECT_EQ(device.read(game), "newer");
    }
    // A later start sends it once the server answers again.
    server.setRule(savesServer(saves));
    test::LogCapture log;
    // No session is written this time: the token and the kept commit both come from the first
    // device's preferences. No sign-in and no opening is asked for, so running frames is enough to
    // send it.
    Device device(server.port(), false, options);
    EXPECT_EQ(device.services.pendingCommits(), 1u);
    ASSERT_TRUE(device.framesUntil([&] { return device.services.pendingCommits() == 0; }));
    EXPECT_EQ(json::parse(server.requests().back().body())["data"], "newer");
    EXPECT_EQ(log.count("kwservices: sent the save kept offline: QUILLMOORKWGAME"), 1);
    EXPECT_EQ(log.count("newer"), 0);
}

TEST(GameServicesClient, AnOpenWhileTheServerIsAwayGivesTheCopyKeptOnThisDevice) {
    json saves;
    saves[kGame] = metadata(kGame, 2, 1000);
    saves[kGame]["data"] = "cloud copy";
    StubServer server(savesServer(saves));
    Device device(server.port());
    ASSERT_EQ(device.open().first, Status::Success);

    server.setRule([](const auto&) { return of(Answer::Kind::Close); });
    // The two sources part here: reading from the network only fails with the server, although a
    // copy exists from the opening above.
    EXPECT_EQ(device.open(DataSource::ReadNetworkOnly).first, Status::InternalError);
    const auto [status, game] = device.open(DataSource::ReadCacheOrNetwork);
    ASSERT_EQ(status, Status::Success);
    EXPECT_EQ(game.version, 2);
    EXPECT_EQ(device.read(game), "cloud copy");
}

// A commit the server takes is written to disk with the preferences' next save; one kept while the
// server is away must survive the game being killed, so it is on disk at once, with the copy kept
// for opening the game offline.
TEST(GameServicesClient, ACommitKeptOfflineIsOnDiskAtOnce) {
    json saves;
    StubServer server(savesServer(saves));
    Device device(server.port());
    // Opens the file a second time and reads what has really been written, whatever the running
    // engine still holds in memory.
    const auto onDisk = [&](const std::string& key) {
        return PreferencesStore::open((device.harness.dataDir() / "prefs.sqlite").string())->getString(key);
    };
    const auto [opened, game] = device.open();
    ASSERT_EQ(opened, Status::Success);
    server.setRule([](const auto&) { return of(Answer::Kind::Close); });
    ASSERT_EQ(device.commit(game, "kept offline").first, Status::QueuedOffline);
    // Two entries are needed: the pending one is what will be sent, the cached one is what an
    // opening without the server returns. Both must already hold the new data, with no save asked
    // for in between.
    EXPECT_EQ(json::parse(onDisk("kwservices.pending." + std::string(kGame)))["data"], "kept offline");
    EXPECT_EQ(json::parse(onDisk("kwservices.cache." + std::string(kGame)))["data"], "kept offline");
}

}  // namespace
