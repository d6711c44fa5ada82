// kwservices over real HTTP on loopback: a real process on a free port, against each store.
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "support/HttpTestClient.h"
#include "support/KwservicesProcess.h"
#include "support/PostgresProcess.h"
#include "support/TempFolder.h"

namespace {

using nlohmann::json;

// Thirteen characters, so inside the lengths the server takes:
// BadRequestsAreRefusedAndChangeNothing has 7 and 129 refused. create() gives this password to its
// accounts, and tests that sign in to them again must send the same one.
const std::string kPassword = "correct horse";

// A record of the cloud save's form with `matches` in field 0 and `coins` in field 7.
std::string record(int matches, int coins = 100) {
    // Builds 19 fields joined by '&', counted from 0; the lists inside a field use '|'. Fields 1
    // to 6 add up to 3, so just record(3) has a match count that agrees with them, yet the tests
    // commit record(1) and record(9) too: the server does not compare the two.
    return std::to_string(matches) + "&1&0&2&0&0&0&" + std::to_string(coins) +
           "&64&50&3a&10&20&0|3|7&VBL_1d|TANK_1d&R1C1|R3C4&0|1&12/24/2026 10:00:00&12/25/2026 10:00:00";
}

// `version` is the version the client last read, 0 when it has read none. The first commit with 0
// is stored as version 1, and a commit with 1 then makes version 2.
json saveBody(std::int64_t version, std::int64_t playTimeMs, const std::string& data) {
    return {{"version", version}, {"playTimeMs", playTimeMs}, {"description", "Rank 2, 5 matches"}, {"data", data}};
}

// An account as the server answered its creation. The token is that of the session opened along
// with the account, so a test can use it without signing in.
struct Player {
    std::string name;
    std::string token;
    std::int64_t id = 0;
};

// The store a fixture's server runs on: the arguments it adds to the command line.
struct StoreKind {
    // Also the suffix of the test names, through storeName, so it may hold nothing but letters,
    // digits and underscores, as GoogleTest asks of parameter names.
    const char* name;
    // A function and not a ready list, because it runs at every start(): a store that needs
    // something new for each server, as PostgreSQL needs a database, makes it then, and nothing is
    // made while the tests are being registered.
    std::vector<std::string> (*arguments)();
    // False makes SetUp skip the test instead of failing it, so the suite still runs on a machine
    // without that store.
    bool installed;
};

// GoogleTest finds this by its name and argument type when it prints a parameter. Without it the
// struct would show up as raw bytes.
void PrintTo(const StoreKind& kind, std::ostream* out) { *out << kind.name; }

// KwservicesProcess's own: a SQLite file in the server's folder.
std::vector<std::string> sqliteStore() { return {}; }

// A fresh database on the test program's one PostgreSQL server, for each server started.
std::vector<std::string> postgresStore() {
    // Counts over the whole test program and not per test, so names never repeat on the shared
    // server: kw_api_1, kw_api_2 and so on. A test that starts a second server takes two of them.
    static int made = 0;
    test::PostgresProcess* server = test::PostgresProcess::shared();
    // A throw and not an assertion, since this function returns a value. GoogleTest reports the
    // exception as a failure of the test whose SetUp or body called start().
    if (!server->ready()) throw std::runtime_error("PostgreSQL did not start:\n" + server->log());
    return {"--store", "postgres:" + server->createDatabase("kw_api_" + std::to_string(++made))};
}

// Each test gets its own server and store from SetUp, once per StoreKind, so accounts, saves and
// limits used up in one test are not seen by the next. Tests that need other arguments call
// start() again and talk to that second server through a client of their own.
class KwservicesApiTest : public ::testing::TestWithParam<StoreKind> {
protected:
    // A server at the cost of tests, logging each request, with `extra` arguments.
    std::unique_ptr<test::KwservicesProcess> start(std::vector<std::string> extra = {}) {
        // Called afresh for each server, so two servers in one PostgreSQL test do not share a
        // database.
        std::vector<std::string> args = GetParam().arguments();
        // The least hash cost keeps the many account creations quick. The debug level is what puts
        // a line for each request in the log, which PasswordsTokensAndRecordsNeverReachTheLog
        // searches.
        args.insert(args.end(), {"--hash-cost", "min", "--log-level", "debug"});
        // The tests make many accounts from one address; the test of the limit sets its own.
        if (std::find(extra.begin(), extra.end(), "--account-limit") == extra.end())
            args.insert(args.end(), {"--account-limit", "0"});
        // The caller's arguments come last. The search above looks for the exact word
        // "--account-limit", so the option and its value must be passed as two separate strings.
        args.insert(args.end(), extra.begin(), extra.end());
        auto process = std::make_unique<test::KwservicesProcess>(args);
        // EXPECT and not ASSERT, because ASSERT returns void and cannot stand in a function with a
        // result. A server that did not start is therefore still returned, with its log in the
        // failure message.
        EXPECT_TRUE(process->ready()) << process->log();
        return process;
    }

    void SetUp() override {
        // GTEST_SKIP returns from SetUp, leaving server_ and client_ null. GoogleTest then does
        // not run the test body, so client() is not reached with a null pointer.
        if (!GetParam().installed) GTEST_SKIP() << GetParam().name << " is not installed here";
        server_ = start();
        // Comes after start(), since the port is not known until the server has one.
        client_ = std::make_unique<test::HttpTestClient>(server_->port());
    }

    test::HttpTestClient& client() { return *client_; }

    // Makes an account through the API and returns it signed in. A failed status is recorded but
    // does not stop the caller, and a missing token reads as "", which later requests then show as
    // a refusal.
    Player create(const std::string& name) {
        const auto reply = client().post("/v1/accounts", {{"name", name}, {"password", kPassword}});
        EXPECT_EQ(reply.status, 201) << reply.body;
        const json body = reply.json();
        return {name, body.value("token", ""), body["account"].value("id", std::int64_t{0})};
    }

    // The listing of the player's saves as the server sends it: an object whose "saves" array
    // holds the entries.
    json saves(const Player& player) { return client().get("/v1/saves", player.token).json(); }

    // Declared before client_ so that it is destroyed after it: the client goes while its server
    // still exists.
    std::unique_ptr<test::KwservicesProcess> server_;
    std::unique_ptr<test::HttpTestClient> client_;
};

TEST_P(KwservicesApiTest, HealthNeedsNoSignIn) {
    const auto reply = client().get("/v1/health");
    EXPECT_EQ(reply.status, 200);
    // Compares the whole body, so a field added to the health answer fails here.
    EXPECT_EQ(reply.json(), json({{"ok", true}}));
}

TEST_P(KwservicesApiTest, AccountsSignInAndSignOut) {
    const Player alice = create("Alice_1");
    // 64 hexadecimal digits, which is 32 bytes. The next check looks for any character outside the
    // lower-case digits and finds none.
    EXPECT_EQ(alice.token.size(), 64U);
    EXPECT_EQ(alice.token.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(client().get("/v1/me", alice.token).json(), json({{"id", alice.id}, {"name", "Alice_1"}}));

    // Names are taken without regard to case: "alice_1" clashes with "Alice_1". The other password
    // shows that the clash is about the name alone.
    for (const char* same : {"Alice_1", "alice_1"}) {
        const auto taken = client().post("/v1/accounts", {{"name", same}, {"password", "another one"}});
        EXPECT_EQ(taken.status, 409) << same;
    }

    const auto signedIn = client().post("/v1/sessions", {{"name", "Alice_1"}, {"password", kPassword}});
    // ASSERT, because the lines below read fields of the body that a refusal does not have.
    ASSERT_EQ(signedIn.status, 200);
    const std::string second = signedIn.json().value("token", "");
    EXPECT_NE(second, alice.token);
    EXPECT_EQ(signedIn.json()["account"]["id"], alice.id);

    const auto wrong = client().post("/v1/sessions", {{"name", "Alice_1"}, {"password", "wrong password"}});
    // Sends a password that is right for another account, so the unknown name is the one thing
    // wrong with it. The answer must match the wrong password's byte for byte.
    const auto unknown = client().post("/v1/sessions", {{"name", "Nobody"}, {"password", kPassword}});
    EXPECT_EQ(wrong.status, 401);
    EXPECT_EQ(unknown.status, 401);
    EXPECT_EQ(wrong.body, unknown.body);  // an unknown name is not told apart
    EXPECT_EQ(wrong.json()["error"], "wrong name or password");

    EXPECT_EQ(client().remove("/v1/sessions/current", alice.token).status, 204);
    EXPECT_EQ(client().get("/v1/me", alice.token).status, 401);  // revoked
    EXPECT_EQ(client().get("/v1/me", second).status, 200);       // the other session stays
}

TEST_P(KwservicesApiTest, BadTokensAreRefusedAndChangeNothing) {
    const Player alice = create("Alice");
    ASSERT_EQ(client().put("/v1/saves/slot", saveBody(0, 1000, record(3)), alice.token).status, 200);
    // Has the right length and letters but was issued to nobody, so a check of the form alone
    // would let it through.
    const std::string forged(64, 'a');
    std::string upper = alice.token;
    // The cast to unsigned char is needed because std::toupper is undefined for negative values.
    // The result is the same token in the wrong case, which must not match.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // Each case differs from a good header in one way. The short one has 63 characters and the
    // long one 65, so neither a prefix nor an extension of a real token passes.
    const std::vector<std::pair<const char*, test::HttpTestClient::Headers>> cases{
        {"missing", {}},
        {"not bearer", {{"Authorization", "Basic " + alice.token}}},
        {"short", {{"Authorization", "Bearer " + alice.token.substr(1)}}},
        {"long", {{"Authorization", "Bearer " + alice.token + "0"}}},
        {"upper case", {{"Authorization", "Bearer " + upper}}},
        {"forged", {{"Authorization", "Bearer " + forged}}},
    };
    for (const auto& [what, headers] : cases) {
        SCOPED_TRACE(what);
        EXPECT_EQ(client().send("GET", "/v1/me", {}, headers).status, 401);
        EXPECT_EQ(client().send("GET", "/v1/saves/slot", {}, headers).status, 401);
        // Version 1 is the stored version, so with a good token this commit would win. If a bad
        // one got through, the data and version read after the loop would show it.
        EXPECT_EQ(client().send("PUT", "/v1/saves/slot", saveBody(1, 9000, record(9)).dump(), headers).status, 401);
        EXPECT_EQ(client().send("DELETE", "/v1/saves/slot", {}, headers).status, 401);
        // Had one of these been obeyed for Alice's session, the last check of the test would get
        // 401 instead of 200.
        EXPECT_EQ(client().send("DELETE", "/v1/sessions/current", {}, headers).status, 401);
        const auto reply = client().send("POST", "/v1/leaderboards/kw_experience/scores", R"({"score": 5})", headers);
        EXPECT_EQ(reply.status, 401);
        EXPECT_EQ(reply.header("WWW-Authenticate"), "Bearer");
    }
    const auto kept = client().get("/v1/saves/slot", alice.token).json();
    EXPECT_EQ(kept["data"], record(3));
    EXPECT_EQ(kept["version"], 1);
    // json() is null, the answer for an account without a score, so none of the refused posts of 5
    // reached the board.
    EXPECT_EQ(client().get("/v1/leaderboards/kw_experience", alice.token).json()["me"], json());
    EXPECT_EQ(client().get("/v1/me", alice.token).status, 200);
}

TEST_P(KwservicesApiTest, EachAccountReadsAndWritesOnlyItsOwnSaves) {
    const Player alice = create("Alice");
    const Player bob = create("Bob");
    ASSERT_EQ(client().put("/v1/saves/QUILLMOORKWGAME", saveBody(0, 1000, record(3)), alice.token).status, 200);
    // The save exists, but for Bob the answer is the same 404 as for a name nobody has used. The
    // delete below answers likewise.
    EXPECT_EQ(client().get("/v1/saves/QUILLMOORKWGAME", bob.token).status, 404);
    EXPECT_EQ(client().remove("/v1/saves/QUILLMOORKWGAME", bob.token).status, 404);

    // Bob's save of the same name is his own, with its own version.
    const auto bobs = client().put("/v1/saves/QUILLMOORKWGAME", saveBody(0, 5, record(1)), bob.token);
    ASSERT_EQ(bobs.status, 200);
    EXPECT_EQ(bobs.json()["kept"], "incoming");
    // Versions count per account and name: Alice's save is already at 1, yet Bob's first commit
    // also gets 1 and not 2.
    EXPECT_EQ(bobs.json()["save"]["version"], 1);
    EXPECT_EQ(client().remove("/v1/saves/QUILLMOORKWGAME", bob.token).status, 204);

    // Read after Bob's delete, so it also shows that deleting his save left the one of the same
    // name alone.
    const auto alices = client().get("/v1/saves/QUILLMOORKWGAME", alice.token).json();
    EXPECT_EQ(alices["data"], record(3));
    EXPECT_EQ(alices["playTimeMs"], 1000);
    EXPECT_EQ(saves(bob)["saves"].size(), 0U);
}

// The rule under test: a commit with the stored version wins whatever its play time; one with
// another version wins only if its play time is strictly longer than the stored one.
TEST_P(KwservicesApiTest, StaleCommitsKeepTheLongerPlayTime) {
    struct Case {
        const char* what;
        std::int64_t version;
        std::int64_t playTimeMs;
        const char* kept;
    };
    // The stored copy is version 2 with 5000 ms of play.
    const std::vector<Case> cases{
        {"fresh version", 2, 10, "incoming"},       {"stale, longer", 1, 5001, "incoming"},
        {"stale, shorter", 1, 4999, "stored"},      {"stale, equal", 1, 5000, "stored"},
        {"none read, longer", 0, 6000, "incoming"},
    };
    // Numbers the players, so each case has an account and a save of its own and starts from the
    // same stored state.
    int slot = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Player player = create("Player " + std::to_string(slot++));
        ASSERT_EQ(client().put("/v1/saves/s", saveBody(0, 100, record(1)), player.token).status, 200);
        // The first commit made version 1, so this one is fresh and makes version 2 with 5000 ms,
        // the state the cases are written against.
        ASSERT_EQ(client().put("/v1/saves/s", saveBody(1, 5000, record(2)), player.token).status, 200);
        const auto reply = client().put("/v1/saves/s", saveBody(c.version, c.playTimeMs, record(7)), player.token);
        ASSERT_EQ(reply.status, 200) << reply.body;
        const json body = reply.json();
        EXPECT_EQ(body["kept"], c.kept);
        const bool incoming = std::string(c.kept) == "incoming";
        // The new version follows the stored one, not the one sent: "none read, longer" sends 0
        // and still gets 3. When the stored copy stays, so does its version 2.
        EXPECT_EQ(body["save"]["version"], incoming ? 3 : 2);
        EXPECT_EQ(body["save"]["playTimeMs"], incoming ? c.playTimeMs : 5000);
        // The record comes back only when the stored copy won, since a client whose commit was
        // taken already holds the data.
        EXPECT_EQ(body["save"].contains("data"), !incoming);
        if (!incoming) {
            EXPECT_EQ(body["save"]["data"], record(2));
        }
        EXPECT_EQ(client().get("/v1/saves/s", player.token).json()["data"], incoming ? record(7) : record(2));
    }
}

TEST_P(KwservicesApiTest, SavesAreListedMostRecentFirstUpToTheirLimit) {
    const Player alice = create("Alice");
    // Fills the account with s0 to s15, each by a first commit, which leaves every one at version
    // 1.
    for (int i = 0; i < 16; ++i)
        ASSERT_EQ(client().put("/v1/saves/s" + std::to_string(i), saveBody(0, i, record(i)), alice.token).status, 200);
    const auto tooMany = client().put("/v1/saves/s16", saveBody(0, 1, record(1)), alice.token);
    EXPECT_EQ(tooMany.status, 409);
    EXPECT_EQ(tooMany.json()["error"], "too many saved games");
    // A save that exists is still written past the limit, and is then the most recent.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // Version 1 is what the loop left, so this commit is fresh. The pause before it gives it a
    // later modifiedUnixMs than the others, as the order checked below would be unsettled if two
    // times were equal.
    ASSERT_EQ(client().put("/v1/saves/s3", saveBody(1, 99, record(3)), alice.token).status, 200);

    const json listed = saves(alice)["saves"];
    ASSERT_EQ(listed.size(), 16U);
    EXPECT_EQ(listed[0]["name"], "s3");
    // The listing describes the saves without their records; a client fetches a record by its
    // name.
    EXPECT_FALSE(listed[0].contains("data"));
    for (const char* key : {"description", "playTimeMs", "version", "modifiedUnixMs"})
        EXPECT_TRUE(listed[0].contains(key)) << key;

    // Deleting is not silent when repeated: the second delete gets 404. It also brings the account
    // down to 15 saves, so s16, refused above, now fits.
    EXPECT_EQ(client().remove("/v1/saves/s3", alice.token).status, 204);
    EXPECT_EQ(client().remove("/v1/saves/s3", alice.token).status, 404);
    EXPECT_EQ(client().get("/v1/saves/s3", alice.token).status, 404);
    EXPECT_EQ(client().put("/v1/saves/s16", saveBody(0, 1, record(1)), alice.token).status, 200);
}

TEST_P(KwservicesApiTest, LeaderboardKeepsTheBestScoreWithRanksAndNeighbours) {
    std::vector<Player> players;
    // One score per player, P0 to P5, out of order so that ranks cannot come from the order of
    // posting. The 0 counts as a score and gets its player a rank.
    const std::vector<std::int64_t> scores{50, 400, 300, 200, 100, 0};
    for (std::size_t i = 0; i < scores.size(); ++i) {
        // The "xx" pads the name: "P0" alone has two characters, a length that
        // BadRequestsAreRefusedAndChangeNothing has refused.
        players.push_back(create("P" + std::to_string(i) + "xx"));
        const auto reply =
            client().post("/v1/leaderboards/kw_experience/scores", {{"score", scores[i]}}, players.back().token);
        ASSERT_EQ(reply.status, 200) << reply.body;
    }
    const std::string board = "/v1/leaderboards/kw_experience";
    // A lower score keeps the best.
    const auto lower = client().post(board + "/scores", {{"score", 10}}, players[2].token).json();
    // P2 keeps 300 and is second, because at this moment only P1 with 400 is above; P0 still has
    // 50.
    EXPECT_EQ(lower, json({{"best", 300}, {"rank", 2}}));
    const auto higher = client().post(board + "/scores", {{"score", 1000}}, players[0].token).json();
    // P0 goes from 50 to 1000 and passes everyone. The order is now P0 1000, P1 400, P2 300, P3
    // 200, P4 100, P5 0, which the checks below rely on.
    EXPECT_EQ(higher, json({{"best", 1000}, {"rank", 1}}));

    const json top = client().get(board + "?top=3&around=1", players[3].token).json();
    ASSERT_EQ(top["top"].size(), 3U);
    EXPECT_EQ(top["top"][0], json({{"rank", 1}, {"name", "P0xx"}, {"score", 1000}}));
    EXPECT_EQ(top["top"][2]["name"], "P2xx");
    EXPECT_EQ(top["me"], json({{"rank", 4}, {"name", "P3xx"}, {"score", 200}}));
    // around=1 means one neighbour on each side plus the player: ranks 3, 4 and 5.
    ASSERT_EQ(top["around"].size(), 3U);
    EXPECT_EQ(top["around"][0]["name"], "P2xx");
    EXPECT_EQ(top["around"][1]["name"], "P3xx");
    EXPECT_EQ(top["around"][2]["name"], "P4xx");

    // Without parameters the top has room for all six players, and two neighbours are given on a
    // side. P5 is last, so the side below stays empty and is not made up from above.
    const json defaults = client().get(board, players[5].token).json();
    EXPECT_EQ(defaults["top"].size(), 6U);
    EXPECT_EQ(defaults["me"]["rank"], 6);
    EXPECT_EQ(defaults["around"].size(), 3U);  // two above, none below

    const Player newcomer = create("Newcomer");
    const json none = client().get(board, newcomer.token).json();
    // An account without a score still gets the board, with null for itself and an empty list, not
    // a 404. The 404 is kept for a board that does not exist.
    EXPECT_EQ(none["me"], json());
    EXPECT_EQ(none["around"], json::array());
    EXPECT_EQ(client().get("/v1/leaderboards/other_board", newcomer.token).status, 404);
}

TEST_P(KwservicesApiTest, ConfiguredBoardsAreTheOnlyOnes) {
    // Naming boards replaces the default one instead of adding to it, which is why kw_experience
    // gives 404 on this server.
    auto other = start({"--leaderboard", "weekly.1", "--leaderboard", "season-2"});
    test::HttpTestClient http(other->port());
    const auto created = http.post("/v1/accounts", {{"name", "Alice"}, {"password", kPassword}});
    const std::string token = created.json().value("token", "");
    EXPECT_EQ(http.post("/v1/leaderboards/weekly.1/scores", {{"score", 3}}, token).status, 200);
    // Nobody has posted here, yet the board answers: it exists by configuration and not from its
    // first score.
    EXPECT_EQ(http.get("/v1/leaderboards/season-2", token).status, 200);
    EXPECT_EQ(http.get("/v1/leaderboards/kw_experience", token).status, 404);
}

TEST_P(KwservicesApiTest, SignInAttemptsAndCreationsAreRateLimited) {
    // As "--account-limit" is among these, start() does not add its own "0", and the limit of two
    // creations holds.
    auto limited = start({"--sign-in-limit", "3", "--account-limit", "2"});
    test::HttpTestClient http(limited->port());
    // X-Forwarded-For from loopback stands for the client, as behind the TLS proxy.
    const auto from = [](const char* address) { return test::HttpTestClient::Headers{{"X-Forwarded-For", address}}; };
    const std::string alice = json({{"name", "Alice"}, {"password", kPassword}}).dump();
    const std::string bob = json({{"name", "Bob"}, {"password", kPassword}}).dump();
    EXPECT_EQ(http.send("POST", "/v1/accounts", alice, from("10.0.0.1")).status, 201);
    EXPECT_EQ(http.send("POST", "/v1/accounts", bob, from("10.0.0.1")).status, 201);
    const auto third = http.send("POST", "/v1/accounts", R"({"name":"Carol","password":"12345678"})", from("10.0.0.1"));
    EXPECT_EQ(third.status, 429);
    // std::stoi throws when the header is missing or not a number, so that too fails the test.
    EXPECT_GT(std::stoi(third.header("Retry-After")), 0);
    // The same body as the refused one, from another address. It gets 201, so the limit belongs to
    // the address, and the refused attempt did not take the name Carol.
    EXPECT_EQ(http.send("POST", "/v1/accounts", R"({"name":"Carol","password":"12345678"})", from("10.0.0.2")).status,
              201);

    // Per name: three attempts from three addresses, the fourth refused even with the right password.
    const std::string wrong = json({{"name", "Alice"}, {"password", "not the one"}}).dump();
    for (const char* address : {"10.0.1.1", "10.0.1.2", "10.0.1.3"})
        EXPECT_EQ(http.send("POST", "/v1/sessions", wrong, from(address)).status, 401);
    // This address has made no attempt yet, so its own limit cannot be the cause of the 429.
    const auto byName = http.send("POST", "/v1/sessions", alice, from("10.0.1.4"));
    EXPECT_EQ(byName.status, 429);
    EXPECT_GT(std::stoi(byName.header("Retry-After")), 0);
    // Per address: another name from an address that used its attempts.
    EXPECT_EQ(http.send("POST", "/v1/sessions", bob, from("10.0.1.1")).status, 200);
    // Successful sign-ins count as well. This address tried Alice once and Bob twice, which makes
    // three, so the next is refused. Bob's name has had two attempts by then, so the refusal comes
    // from the address.
    EXPECT_EQ(http.send("POST", "/v1/sessions", bob, from("10.0.1.1")).status, 200);
    EXPECT_EQ(http.send("POST", "/v1/sessions", bob, from("10.0.1.1")).status, 429);
}

TEST_P(KwservicesApiTest, BadRequestsAreRefusedAndChangeNothing) {
    const Player alice = create("Alice");
    ASSERT_EQ(client().put("/v1/saves/slot", saveBody(0, 1000, record(3)), alice.token).status, 200);
    ASSERT_EQ(client().post("/v1/leaderboards/kw_experience/scores", {{"score", 7}}, alice.token).status, 200);
    // Everything Alice can read back, joined as text: the listing, the save with its record, and
    // the board. Comparing the text catches any change, including a new version or modified time.
    const auto state = [&] {
        return saves(alice).dump() + client().get("/v1/saves/slot", alice.token).body +
               client().get("/v1/leaderboards/kw_experience", alice.token).body;
    };
    const std::string before = state();

    std::string shortRecord = record(3);
    // Cuts the last '&' and the date after it, leaving 18 of the 19 fields.
    shortRecord.erase(shortRecord.rfind('&'));
    // Too long for a record, but the whole body stays under the size that gets 413, so the answer
    // comes from the check of the record.
    const std::string longRecord = record(3) + std::string(9000, 'x');
    // Valid and with the stored version 1, so it would be written as it stands. Each case spoils
    // one thing, which must then be the cause of the refusal, and a save let through would alter
    // state().
    const json goodSave = saveBody(1, 2000, record(4));
    const auto saveWith = [&](const char* key, const json& value) {
        json body = goodSave;
        body[key] = value;
        return body.dump();
    };
    const auto saveWithout = [&](const char* key) {
        json body = goodSave;
        body.erase(key);
        return body.dump();
    };
    struct Case {
        const char* what;
        const char* method;
        // A std::string, unlike the method, because some targets are put together at run time.
        std::string target;
        std::string body;
        int status;
    };
    const std::string pw = kPassword;
    // Sizes are tried from just outside their range, such as a name of 2 or 25 characters. The
    // play time 9223372036854775808 is one more than an int64 holds. A board id of bad form gets
    // 400, while a well-formed one that is not configured gets 404; likewise an unknown path gets
    // 404 and a known path with the wrong method 405.
    const std::vector<Case> cases{
        {"not JSON", "POST", "/v1/accounts", "{name:", 400},
        {"not an object", "POST", "/v1/accounts", R"(["Alice2", "password1"])", 400},
        {"name too short", "POST", "/v1/accounts", json({{"name", "ab"}, {"password", pw}}).dump(), 400},
        {"name too long", "POST", "/v1/accounts", json({{"name", std::string(25, 'a')}, {"password", pw}}).dump(), 400},
        {"name with a leading space", "POST", "/v1/accounts", json({{"name", " Alice2"}, {"password", pw}}).dump(),
         400},
        {"name out of its letters", "POST", "/v1/accounts", json({{"name", "Ali\xc3\xa9"}, {"password", pw}}).dump(),
         400},
        {"name not a string", "POST", "/v1/accounts", json({{"name", 12345}, {"password", pw}}).dump(), 400},
        {"password too short", "POST", "/v1/accounts", json({{"name", "Alice2"}, {"password", "1234567"}}).dump(), 400},
        {"password too long", "POST", "/v1/accounts",
         json({{"name", "Alice2"}, {"password", std::string(129, 'p')}}).dump(), 400},
        {"password missing", "POST", "/v1/sessions", json({{"name", "Alice"}}).dump(), 400},
        {"save name escaped", "PUT", "/v1/saves/my%20slot", goodSave.dump(), 400},
        {"save name too long", "PUT", "/v1/saves/" + std::string(65, 's'), goodSave.dump(), 400},
        {"save name with a dot", "GET", "/v1/saves/slot.1", "", 400},
        {"record of 18 fields", "PUT", "/v1/saves/slot", saveWith("data", shortRecord), 400},
        {"record with a word for an int", "PUT", "/v1/saves/slot", saveWith("data", "x" + record(3).substr(1)), 400},
        {"record too long", "PUT", "/v1/saves/slot", saveWith("data", longRecord), 400},
        {"record missing", "PUT", "/v1/saves/slot", saveWithout("data"), 400},
        {"version negative", "PUT", "/v1/saves/slot", saveWith("version", -1), 400},
        {"version not whole", "PUT", "/v1/saves/slot", saveWith("version", 1.5), 400},
        {"play time a string", "PUT", "/v1/saves/slot", saveWith("playTimeMs", "2000"), 400},
        {"play time past int64", "PUT", "/v1/saves/slot", saveWith("playTimeMs", 9223372036854775808ULL), 400},
        {"description with a line break", "PUT", "/v1/saves/slot", saveWith("description", "a\nb"), 400},
        {"description too long", "PUT", "/v1/saves/slot", saveWith("description", std::string(257, 'd')), 400},
        {"score negative", "POST", "/v1/leaderboards/kw_experience/scores", R"({"score": -1})", 400},
        {"score a string", "POST", "/v1/leaderboards/kw_experience/scores", R"({"score": "9"})", 400},
        {"board id out of form", "POST", "/v1/leaderboards/kw*experience/scores", R"({"score": 9})", 400},
        {"board unknown", "POST", "/v1/leaderboards/kw_experiences/scores", R"({"score": 9})", 404},
        {"top 0", "GET", "/v1/leaderboards/kw_experience?top=0", "", 400},
        {"top 101", "GET", "/v1/leaderboards/kw_experience?top=101", "", 400},
        {"top a word", "GET", "/v1/leaderboards/kw_experience?top=ten", "", 400},
        {"around 11", "GET", "/v1/leaderboards/kw_experience?around=11", "", 400},
        {"unknown route", "GET", "/v1/everything", "", 404},
        {"route of another version", "GET", "/v2/saves", "", 404},
        {"wrong method", "PATCH", "/v1/saves/slot", goodSave.dump(), 405},
        {"read of a write route", "GET", "/v1/accounts", "", 405},
        {"body too big", "PUT", "/v1/saves/slot", saveWith("description", std::string(17000, 'd')), 413},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A good token goes with every case, even where none is needed, so a 401 cannot hide the
        // status being tested.
        const auto reply = client().send(c.method, c.target, c.body, {{"Authorization", "Bearer " + alice.token}});
        EXPECT_EQ(reply.status, c.status) << reply.body;
        EXPECT_TRUE(reply.json().contains("error")) << reply.body;
        // Checked after each case and not once at the end, so that SCOPED_TRACE names the request
        // that changed something.
        EXPECT_EQ(state(), before);
    }
    // The refused creations used the name Alice2. That it cannot sign in shows that none of them
    // left an account behind.
    EXPECT_EQ(client().post("/v1/sessions", {{"name", "Alice2"}, {"password", kPassword}}).status, 401);

    const auto allow = client().send("PATCH", "/v1/saves/slot", {}, {{"Authorization", "Bearer " + alice.token}});
    EXPECT_EQ(allow.header("Allow"), "GET, PUT, DELETE");
    const auto header = client().send("GET", "/v1/me", {}, {{"X-Padding", std::string(9000, 'h')}});
    // No token is sent, yet the answer is 431 and not 401: the size of the headers is judged
    // before the sign-in.
    EXPECT_EQ(header.status, 431);
    EXPECT_EQ(state(), before);
}

TEST_P(KwservicesApiTest, PasswordsTokensAndRecordsNeverReachTheLog) {
    const std::string password = "Sesame-9f3c1e";
    const auto created = client().post("/v1/accounts", {{"name", "Alice"}, {"password", password}});
    const std::string token = created.json().value("token", "");
    // 424242 is an unusual number of coins, so finding it in the log can only mean that part of
    // the record was written there.
    const std::string data = record(77, 424242);
    client().put("/v1/saves/slot", saveBody(0, 1, data), token);
    client().get("/v1/saves/slot", token);
    client().put("/v1/saves/slot", saveBody(0, 1, data.substr(3)), token);  // refused, its reason logged nowhere
    const auto signedIn = client().post("/v1/sessions", {{"name", "Alice"}, {"password", password}});
    // Contains the right password, so logging a failed attempt's password would be caught by the
    // same search.
    client().post("/v1/sessions", {{"name", "Alice"}, {"password", password + "x"}});
    client().remove("/v1/sessions/current", token);

    const std::string log = server_->log();
    // The log gives the route's pattern and not the name of the save. These two checks also prove
    // that requests are logged at all; without them the searches below would pass on an empty log.
    EXPECT_NE(log.find("PUT /v1/saves/{name} 200"), std::string::npos) << log;
    EXPECT_NE(log.find("POST /v1/sessions 401"), std::string::npos) << log;
    // Fragments of the record are searched for besides the whole, since a shortened or split
    // record would escape the search for the full text.
    for (const std::string& secret :
         {password, token, signedIn.json().value("token", "?"), data, std::string("424242"), std::string("R1C1|R3C4")})
        EXPECT_EQ(log.find(secret), std::string::npos) << secret;
}

TEST_P(KwservicesApiTest, ConnectionsPastTheCapAreAnswered503) {
    auto capped = start({"--max-connections", "1"});
    test::HttpTestClient first(capped->port());
    // The start-up probe's connection may still be closing: wait until the one place is free.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The client is refused with 503 while the probe holds the place, and tries again every 20 ms.
    // The time limit keeps a server that never frees it from hanging the test.
    while (first.get("/v1/health").status != 200 && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // The loop may also have ended by its time limit, so the place is checked again before the
    // second client is judged.
    ASSERT_EQ(first.get("/v1/health").status, 200);  // on the connection it now holds open
    test::HttpTestClient second(capped->port());
    const auto refused = second.get("/v1/health");
    // The connection past the cap gets an answer and is then closed, instead of waiting unanswered
    // for a place. The first client's connection goes on working.
    EXPECT_EQ(refused.status, 503);
    EXPECT_TRUE(refused.closed);
    EXPECT_EQ(first.get("/v1/health").status, 200);
}

// Ends the test names with the store, as in Stores/KwservicesApiTest.HealthNeedsNoSignIn/SQLite,
// where the default would be a number.
std::string storeName(const ::testing::TestParamInfo<StoreKind>& kind) { return kind.param.name; }

// Runs each TEST_P above once per store. SQLite is marked as installed outright, while PostgreSQL
// is looked for when the tests are registered.
INSTANTIATE_TEST_SUITE_P(Stores, KwservicesApiTest,
                         ::testing::Values(StoreKind{"SQLite", sqliteStore, true},
                                           StoreKind{"Postgres", postgresStore, test::PostgresProcess::installed()}),
                         storeName);

TEST(KwservicesApiProgram, StopsCleanlyOnSigterm) {
    // Not run per store, because it is about the process itself, so it names no store and gets the
    // SQLite file.
    test::KwservicesProcess server({"--hash-cost", "min"});
    ASSERT_TRUE(server.ready()) << server.log();
    EXPECT_NE(server.log().find("kwservices: listening on 127.0.0.1:" + std::to_string(server.port())),
              std::string::npos);
    ::kill(server.process().pid(), SIGTERM);
    // Exit code 0 means the server handled the signal and ended by itself; a process killed by
    // SIGTERM would not report 0.
    EXPECT_EQ(server.process().waitFor(std::chrono::seconds(20)), 0) << server.log();
    EXPECT_NE(server.log().find("kwservices: stopping"), std::string::npos) << server.log();
}

TEST(KwservicesApiProgram, AStoreThatDoesNotOpenStopsItWithoutRepeatingThePassword) {
    test::TempFolder folder("kw-services");
    const std::string log = (folder.path() / "kwservices.log").string();
    // Points at a port where nothing listens, so opening the store fails, and connect_timeout
    // bounds the wait to seconds. The store is given through the environment, which keeps the
    // password off the command line.
    const std::string store = "KWSERVICES_STORE=postgres:host=127.0.0.1 port=" + std::to_string(test::freeTcpPort()) +
                              " user=kw password=Hunter2-secret connect_timeout=2";
    test::ChildProcess program(KWSERVICES_PATH, {"--port", std::to_string(test::freeTcpPort())}, log, {store});
    // The program must end by itself with code 2 and say why, instead of serving without a store.
    EXPECT_EQ(program.waitFor(std::chrono::seconds(20)), 2);
    EXPECT_NE(program.output().find("cannot open the store"), std::string::npos) << program.output();
    EXPECT_EQ(program.output().find("Hunter2-secret"), std::string::npos) << program.output();
}

}  // namespace
