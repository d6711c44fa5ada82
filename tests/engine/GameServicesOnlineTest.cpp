// The game-services client against a real kwservices started by the test: the first sign-in
// through the sheet's fields and the silent one of a later start, two devices of one account
// committing one saved game by the conflict rule, the saves list and delete, and the leaderboard.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/gameservices/GameServices.h"
#include "platform/locale/Localization.h"
#include "platform/ui/Text.h"
#include "support/Harness.h"
#include "support/KwservicesProcess.h"
#include "support/OnClock.h"
#include "support/TempFolder.h"

using namespace engine;

namespace {

using Status = SavedGameRequestStatus;

constexpr const char* kGame = "QUILLMOORKWGAME";
// The password behind every signIn() call. The screens test types it too, so the sheet can open
// the account that signIn() made on another device.
constexpr const char* kPassword = "a long password";

// One engine and its client aimed at the server; its frames run against real time since
// sockets keep real time.
struct Device {
    // The endpoint is set before InitializeInstance and Activate, so it is already in place when
    // the client starts. The entered scope makes this device's engine the current one for those
    // calls.
    Device(std::uint16_t port, test::HarnessOptions options = test::withoutGameScenes())
        : harness(std::move(options)), services(clientOf(harness)) {
        auto scope = harness.enter();
        services.settings.endpointOverride = GameServicesEndpoint{"127.0.0.1", port};
        services.InitializeInstance(harness.prefs());
        services.Activate();
    }
    // Static because it runs in the member initializer list, before the constructor body.
    // GameServices::current() depends on the engine entered, so without the scope a second Device
    // could pick up the other one's client.
    static GameServices& clientOf(test::Harness& h) {
        auto scope = h.enter();
        return GameServices::current();
    }

    // Answers arrive while frames run, so waiting means stepping this device's engine, for at most
    // 20 seconds. The other devices of a test stand still meanwhile.
    bool framesUntil(const std::function<bool()>& done) {
        return test::untilOnClock(
            done, [&] { harness.frame(); }, std::chrono::seconds(20));
    }
    // Takes the optional by reference because the request's callback fills it while the frames
    // run. On a timeout the expectation fails but the test goes on with T{}: false, an empty
    // string or an empty list.
    template <class T>
    T await(std::optional<T>& answer) {
        EXPECT_TRUE(framesUntil([&] { return answer.has_value(); }));
        return answer.value_or(T{});
    }
    // Submits the sheet's fields as the player would and waits for the server: the sign-in
    // answers only when it is over, a refusal leaves it waiting (nullopt).
    std::optional<bool> signIn(const std::string& name, bool create) {
        // A refused attempt leaves its Authenticate call waiting, so the next signIn() submits to
        // that same call instead of starting another. Otherwise the old answer is cleared first,
        // or it would end the wait below at once.
        if (!services.signInWaiting()) {
            signInAnswer.reset();
            services.Authenticate(false, [this](bool ok) { signInAnswer = ok; });
        }
        services.submitSignIn(name, kPassword, create);
        // A refusal brings no answer, so the wait also ends once no request is in flight. The
        // result is then still nullopt, which is how callers tell a refusal from an answer.
        EXPECT_TRUE(framesUntil([&] { return signInAnswer.has_value() || services.requestsInFlight() == 0; }));
        return signInAnswer;
    }
    bool silentSignIn() {
        std::optional<bool> answer;
        services.Authenticate(true, [&](bool ok) { answer = ok; });
        return await(answer);
    }
    // Reads from the network only, so a device sees what another one has committed. The metadata
    // returned carries the version that a later commit() is based on.
    std::pair<Status, SavedGameMetadata> open(const std::string& name = kGame) {
        std::optional<std::pair<Status, SavedGameMetadata>> answer;
        services.OpenWithAutomaticConflictResolution(
            name, DataSource::ReadNetworkOnly, ConflictResolutionStrategy::UseLongestPlaytime,
            [&](Status s, const SavedGameMetadata& m) { answer.emplace(s, m); });
        return await(answer);
    }
    // The status is dropped here: a failed read shows up only as data that differs from what the
    // test expects.
    std::string read(const SavedGameMetadata& game) {
        std::optional<std::string> data;
        services.ReadBinaryData(game,
                                [&](Status, const std::vector<std::uint8_t>& b) { data.emplace(b.begin(), b.end()); });
        return await(data);
    }
    // The metadata passed in says which version the new data builds on. Tests pass an older one
    // again on purpose to make a stale commit.
    std::pair<Status, SavedGameMetadata> commit(const SavedGameMetadata& game, const std::string& data) {
        std::optional<std::pair<Status, SavedGameMetadata>> answer;
        services.CommitUpdate(game, {}, std::vector<std::uint8_t>(data.begin(), data.end()),
                              [&](Status s, const SavedGameMetadata& m) { answer.emplace(s, m); });
        return await(answer);
    }
    std::vector<std::string> saveNames() {
        std::optional<std::vector<std::string>> names;
        services.FetchAllSavedGames(DataSource::ReadNetworkOnly,
                                    [&](Status s, const std::vector<SavedGameMetadata>& games) {
                                        EXPECT_EQ(s, Status::Success);
                                        // Set before the loop so that an empty list still counts
                                        // as an answer; otherwise await() would run until its
                                        // timeout.
                                        names.emplace();
                                        for (const SavedGameMetadata& game : games) names->push_back(game.filename);
                                    });
        return await(names);
    }
    // Fills in nothing but the file name, so the tests can delete a save without opening it first.
    Status remove(const std::string& name) {
        std::optional<Status> answer;
        SavedGameMetadata game;
        game.filename = name;
        services.Delete(game, [&](Status s) { answer = s; });
        return await(answer);
    }
    bool report(std::int64_t score) {
        std::optional<bool> answer;
        services.ReportScore(score, "kw_experience", [&](bool ok) { answer = ok; });
        return await(answer);
    }
    LeaderboardPage scores() {
        std::optional<LeaderboardPage> page;
        services.LoadScores("kw_experience", 10, [&](Status s, const LeaderboardPage& p) {
            EXPECT_EQ(s, Status::Success);
            page = p;
        });
        return await(page);
    }

    // Must stay declared above services: members are initialized in declaration order, and
    // clientOf() needs a finished harness.
    test::Harness harness;
    GameServices& services;
    // A member rather than a local, since a callback registered in one signIn() call may be
    // answered during a later one.
    std::optional<bool> signInAnswer;
};

// A record of the form the server accepts: 19 "&"-joined fields, the ints decimal.
std::string record(int matches) {
    // The count goes into the first two fields, so records with different counts compare unequal.
    // record(4) starts "4&4&0": 13 filled fields, then six empty ones after the last 7, make 19.
    return std::to_string(matches) + "&" + std::to_string(matches) + "&0&0&0&0&0&100&64&5&5&7&7&&&&&&";
}

class GameServicesOnline : public ::testing::Test {
protected:
    // gtest builds a new fixture for each test, so each has its own server process and can create
    // an account named Ada again.
    test::KwservicesProcess server{{"--hash-cost", "min"}};
};

TEST_F(GameServicesOnline, TheFirstSignInMakesTheAccountAndLaterStartsSignInSilently) {
    ASSERT_TRUE(server.ready()) << server.log();
    test::TempFolder data("kw-services-online");
    test::HarnessOptions options = test::withoutGameScenes();
    // The shared folder makes the three devices below successive starts of one installation. The
    // inner blocks destroy each engine before the next one opens the same folder.
    options.dataDir = data.path();
    {
        Device device(server.port(), options);
        EXPECT_FALSE(device.silentSignIn());  // nothing kept yet
        EXPECT_EQ(device.signIn("Ada Lovelace", true), true);
        EXPECT_EQ(device.services.userName(), "Ada Lovelace");
    }
    {
        Device later(server.port(), options);
        EXPECT_TRUE(later.silentSignIn());
        EXPECT_EQ(later.services.userName(), "Ada Lovelace");
        later.services.SignOut();
        EXPECT_FALSE(later.services.IsAuthenticated());
    }
    Device afterSignOut(server.port(), options);
    EXPECT_FALSE(afterSignOut.silentSignIn());
    EXPECT_EQ(afterSignOut.signIn("Ada Lovelace", true), std::nullopt);  // taken: the sheet says so and waits
    EXPECT_TRUE(afterSignOut.services.signInWaiting());
    // Completes the call left waiting by the refused attempt above: the name exists, so this time
    // it signs in instead of creating.
    EXPECT_EQ(afterSignOut.signIn("Ada Lovelace", false), true);
    EXPECT_TRUE(afterSignOut.services.IsAuthenticated());
}

TEST_F(GameServicesOnline, TwoDevicesOfOneAccountCommitByTheLongerPlayTime) {
    ASSERT_TRUE(server.ready()) << server.log();
    Device first(server.port());
    Device second(server.port());
    ASSERT_EQ(first.signIn("Grace", true), true);
    ASSERT_EQ(second.signIn("Grace", false), true);

    auto [opened, game] = first.open();
    ASSERT_EQ(opened, Status::Success);
    EXPECT_EQ(game.version, 0);  // a new saved game
    const auto [committed, kept] = first.commit(game, record(1));
    ASSERT_EQ(committed, Status::Success);
    EXPECT_EQ(kept.version, 1);

    // Opened after the first commit, so gameToo holds version 1. It goes stale when the first
    // device commits again below.
    auto [openedToo, gameToo] = second.open();
    ASSERT_EQ(openedToo, Status::Success);
    EXPECT_EQ(second.read(gameToo), record(1));

    // The first device commits again; the second, played longer since, commits the stale version.
    first.harness.seconds(1);
    // The new metadata is discarded, so kept still names version 1 and serves as the stale base of
    // the first device's last commit.
    ASSERT_EQ(first.commit(kept, record(2)).first, Status::Success);
    // 30 seconds against the first device's 1 make this the longer play time, so its commit wins
    // although its version is stale.
    second.harness.seconds(30);
    const auto [longer, winner] = second.commit(gameToo, record(9));
    ASSERT_EQ(longer, Status::Success);
    EXPECT_EQ(second.read(winner), record(9));

    // The first device, stale and played less, gets the stored copy back.
    const auto [shorter, stored] = first.commit(kept, record(3));
    ASSERT_EQ(shorter, Status::Success);
    EXPECT_EQ(first.read(stored), record(9));
    // An equal version shows that the losing commit stored nothing new.
    EXPECT_EQ(stored.version, winner.version);

    // A record out of form is the server's refusal.
    EXPECT_EQ(first.commit(stored, "1&2&3").first, Status::BadInputError);
}

TEST_F(GameServicesOnline, TheSavesListAndDelete) {
    ASSERT_TRUE(server.ready()) << server.log();
    Device device(server.port());
    ASSERT_EQ(device.signIn("Edsger", true), true);
    for (const char* name : {"first", "second"}) {
        const auto [opened, game] = device.open(name);
        ASSERT_EQ(opened, Status::Success);
        ASSERT_EQ(device.commit(game, record(0)).first, Status::Success);
    }
    // The loop committed "first" and then "second", so the later commit leads the list.
    EXPECT_EQ(device.saveNames(), (std::vector<std::string>{"second", "first"}));  // most recent first
    EXPECT_EQ(device.remove("first"), Status::Success);
    EXPECT_EQ(device.saveNames(), (std::vector<std::string>{"second"}));
    EXPECT_EQ(device.remove("first"), Status::BadInputError);
}

TEST_F(GameServicesOnline, TheLeaderboardKeepsTheBestScoreAndRanksThePlayer) {
    ASSERT_TRUE(server.ready()) << server.log();
    Device ada(server.port());
    Device bob(server.port());
    ASSERT_EQ(ada.signIn("Ada", true), true);
    ASSERT_EQ(bob.signIn("Bob", true), true);
    EXPECT_TRUE(ada.report(300));
    EXPECT_TRUE(ada.report(100));  // lower: the best stays
    EXPECT_TRUE(bob.report(200));
    EXPECT_FALSE(bob.report(-1));

    const LeaderboardPage page = bob.scores();
    // An assertion rather than an expectation, because the lines below index into top.
    ASSERT_EQ(page.top.size(), 2u);
    EXPECT_EQ(page.top[0].name, "Ada");
    EXPECT_EQ(page.top[0].score, 300);
    ASSERT_TRUE(page.me);
    // Ranks count from 1: Ada's 300 stands above Bob's 200. His refused -1 has left that score as
    // it was.
    EXPECT_EQ(page.me->rank, 2);
    EXPECT_EQ(page.me->score, 200);
}

// The services' own screens as a player meets them: typed fields and taps.
TEST_F(GameServicesOnline, TheScreensSignInShowTheBoardAndCreateAndChooseASavedGame) {
    ASSERT_TRUE(server.ready()) << server.log();
    // This device only prepares the server: the name is taken and the board has one score before
    // the screens are opened.
    Device other(server.port());
    ASSERT_EQ(other.signIn("Ada", true), true);
    ASSERT_TRUE(other.report(500));

    Device device(server.port());
    test::Harness& h = device.harness;
    const auto text = [&](const std::string& object) { return h.get(object).getComponent<Text>()->text; };
    // Messages are compared with the locale's own phrase, so the checks don't depend on the
    // wording.
    const auto phrase = [&](const std::string& name) { return h.engine().locale().get(name); };
    // The tap gives the field the focus, and the frame lets it take in the injected text.
    const auto type = [&](const std::string& field, const std::string& typed) {
        h.tap(field);
        h.engine().injectText({typed, false});
        h.frame();
    };
    const auto settled = [&] { return device.framesUntil([&] { return device.services.requestsInFlight() == 0; }); };
    h.registerScene("Empty", [](Scene&) {});
    ASSERT_TRUE(h.loadScene("Empty"));

    device.services.ShowLeaderboardUI("kw_experience");
    h.frame();
    EXPECT_EQ(text("LeaderboardMessage"), phrase("servicesNotSignedIn"));
    h.tap("LeaderboardClose");

    std::optional<bool> signedIn;
    // Called directly instead of through signIn(), which would submit the fields without touching
    // the sheet.
    device.services.Authenticate(false, [&](bool ok) { signedIn = ok; });
    h.frame();
    type("ServicesSignInName", "Ada");
    type("ServicesSignInPassword", kPassword);
    h.tap("ServicesSignInCreate");
    ASSERT_TRUE(settled());
    EXPECT_EQ(text("ServicesSignInMessage"), phrase("servicesNameTaken"));
    // The sheet stays open after the refusal with both fields still filled, so nothing is typed
    // again.
    h.tap("ServicesSignInSubmit");  // the same account, signed in to
    ASSERT_TRUE(device.framesUntil([&] { return signedIn.has_value(); }));
    EXPECT_TRUE(*signedIn);
    EXPECT_FALSE(device.services.screenOpen());

    device.services.ShowLeaderboardUI("kw_experience");
    ASSERT_TRUE(settled());
    // Once the answer is in, one more frame runs before the rows are read.
    h.frame();
    EXPECT_EQ(h.get("LeaderboardRow0").findChild("Name")->getComponent<Text>()->text, "Ada");
    h.tap("LeaderboardClose");

    std::optional<std::pair<SelectUIStatus, std::string>> chosen;
    // The first function supplies the bytes for a newly created save, the second receives the
    // player's choice. These bytes make two fields, so the server refuses the save.
    device.services.ShowSelectSavedGameUI(
        "Ada's saves", 3, true, true,
        [] {
            return std::vector<std::uint8_t>{'0', '&'};
        },
        [&](SelectUIStatus status, const SavedGameMetadata& game) { chosen.emplace(status, game.filename); });
    ASSERT_TRUE(settled());
    h.tap("SavedGamesCreate");
    type("SavedGamesNewName", "Morning");
    h.tap("SavedGamesNewOk");
    ASSERT_TRUE(settled());
    EXPECT_EQ(text("SavedGamesMessage"), phrase("servicesRefused"));  // "0&" is no record of the form
    // Shown again with bytes in the accepted form, so the same taps now create the save. Both
    // calls write to the same chosen.
    device.services.ShowSelectSavedGameUI(
        "Ada's saves", 3, true, true,
        [] {
            const std::string bytes = record(4);
            return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
        },
        [&](SelectUIStatus status, const SavedGameMetadata& game) { chosen.emplace(status, game.filename); });
    ASSERT_TRUE(settled());
    h.tap("SavedGamesCreate");
    type("SavedGamesNewName", "Morning");
    h.tap("SavedGamesNewOk");
    ASSERT_TRUE(settled());
    h.frame();
    EXPECT_EQ(h.get("SavedGameRow0").findChild("Name")->getComponent<Text>()->text, "Morning");
    h.tap("SavedGameRow0");
    // chosen may already hold UserClosedUI from one of the two calls, so the wait passes over that
    // status until the tapped row answers.
    ASSERT_TRUE(
        device.framesUntil([&] { return chosen.has_value() && chosen->first != SelectUIStatus::UserClosedUI; }));
    EXPECT_EQ(*chosen, std::pair(SelectUIStatus::SavedGameSelected, std::string("Morning")));
}

}  // namespace
