#pragma once
// The cloud save's tests: the record another device saves, built by that device's own player
// store so that the currencies are in their stored forms; and a real kwservices with the game on
// one device pointed at it, the server's side reached over HTTP as that other device would.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "platform/core/GameObject.h"
#include "platform/gameservices/GameServices.h"
#include "platform/input/EventSystem.h"
#include "progression/scoreManager.h"
#include "scenes/PlayerStoreDefinition.h"
#include "services/GameServicesScript.h"
#include "support/Harness.h"
#include "support/HttpTestClient.h"
#include "support/KwservicesProcess.h"
#include "support/OnClock.h"
#include "support/TempFolder.h"

namespace cloud_test {

// What a player has on one device.
struct Progression {
    int coins = 0;
    int exper = 0;
    int mp = 0;
    // "vctr", "dfts", "vctrlm", "dftslm", "vctrom", "dftsom".
    std::array<int, 6> results{};
    std::string cards = "5-7-9";
    std::string units = "VTB_1d|TANK_1d";
    std::string cells = "R1C1|R3C4";
    std::string orientations = "0|1";
    std::string coinRewardTime = "20270101120000";
    std::string mpRewardTime = "20270102083000";
};

inline constexpr std::array<const char*, 6> kResultKeys = {"vctr", "dfts", "vctrlm", "dftslm", "vctrom", "dftsom"};

inline scoreManager& makeStore() {
    auto& store = engine::createGameObject("scoreManager").addComponent<scoreManager>();
    PlayerStoreDefinition::load().applyTo(store);
    return store;
}

// Writes the progression into the current engine's preferences, the currencies through the store.
inline void play(test::Harness& h, const Progression& p) {
    auto scope = h.enter();
    scoreManager& store = makeStore();
    store.AddCoins(p.coins);
    store.AddExper(p.exper);
    store.AddMPs(p.mp);
    for (std::size_t i = 0; i < kResultKeys.size(); ++i) h.prefs().setInt(kResultKeys[i], p.results[i]);
    h.prefs().setString("poca", p.cards);
    h.prefs().setString("dicoUnits", p.units);
    h.prefs().setString("dicoCells", p.cells);
    h.prefs().setString("dicoOrientation", p.orientations);
    h.prefs().setString("QuillmoorGames_NEXTCNREWARDTIME", p.coinRewardTime);
    h.prefs().setString("QuillmoorGames_NEXTMPREWARDTIME", p.mpRewardTime);
    engine::destroyImmediate(store.gameObject());
}

// The record a device with this progression saves to the cloud.
inline std::string recordOf(const Progression& p) {
    test::Harness device(test::withoutGameScenes());
    play(device, p);
    return engine::createGameObject("GameServices").addComponent<GameServicesScript>().DonneesActuelles();
}

// An account of the services, as another device made it.
struct Account {
    std::string name;
    std::string password;
    std::string token;
    std::int64_t id = 0;
};

class CloudFixture : public ::testing::Test {
protected:
    static constexpr const char* kSaveRoute = "/v1/saves/QUILLMOORKWGAME";

    test::KwservicesProcess server{{"--hash-cost", "min"}};
    test::HttpTestClient http{server.port()};
    test::TempFolder deviceData{"kw-cloud-device"};
    std::unique_ptr<test::Harness> game;

    void SetUp() override { ASSERT_TRUE(server.ready()) << server.log(); }
    void TearDown() override { game.reset(); }

    // Starts the game on this device, or starts it again (a later start): its preferences stay in
    // deviceData. A returning player, so that the home's first-run steps stay out of the way.
    test::Harness& startGame() {
        game.reset();
        test::HarnessOptions options;
        options.dataDir = deviceData.path();
        options.signedOutOfServices = false;
        game = std::make_unique<test::Harness>(options);
        game->returningPlayer();
        engine::GameServicesSettings& settings = engine::GameServices::current().settings;
        settings.endpointOverride = engine::GameServicesEndpoint{"127.0.0.1", server.port()};
        settings.retrySeconds = 0.5;
        return *game;
    }
    test::Harness& startOnHome() {
        test::Harness& h = startGame();
        EXPECT_TRUE(h.loadScene("MainMenu"));
        return h;
    }

    // Runs the game until `done` holds or `seconds` of the clock pass: the server answers in real
    // time, which frames run flat out would outpace.
    bool onClock(const std::function<bool()>& done, double seconds = 10) {
        return test::untilOnClock(
            done, [&] { game->frame(); }, std::chrono::duration<double>(seconds));
    }

    static GameServicesScript& script() { return *GameServicesScript::Instance; }
    static bool signedIn() { return GameServicesScript::Instance && GameServicesScript::Instance->isAuthed; }
    // Every request of the game has been answered.
    static bool idle() { return engine::GameServices::current().requestsInFlight() == 0; }
    bool shown(const std::string& name) {
        const engine::GameObject* object = game->find(name);
        return object && object->activeInHierarchy();
    }

    // The player types into a field of the sheet.
    void type(const std::string& field, const std::string& text) {
        game->tap(field);
        game->engine().events().processText(engine::TextEdit{text});
        game->frame();
    }
    // The player fills the sign-in sheet and taps Sign in (or Create account).
    void signInOnSheet(const Account& account, const std::string& button = "ServicesSignInSubmit") {
        ASSERT_TRUE(onClock([this] { return shown("ServicesSignIn"); })) << "no sign-in sheet";
        type("ServicesSignInName", account.name);
        type("ServicesSignInPassword", account.password);
        game->tap(button);
    }
    // A first start that signs in on the sheet and has read the cloud's record when it returns.
    void firstStartSignedIn(const Account& account) {
        startOnHome();
        signInOnSheet(account);
        ASSERT_TRUE(onClock([] { return signedIn(); })) << server.log();
        ASSERT_TRUE(onClock(idle));
    }

    // The other device: an account made over HTTP, and its saves.
    Account createAccount(const std::string& name, const std::string& password = "correct horse") {
        const test::HttpReply reply = http.post("/v1/accounts", {{"name", name}, {"password", password}});
        EXPECT_EQ(reply.status, 201) << reply.body;
        const nlohmann::json body = reply.json();
        Account account{name, password, body.value("token", ""), 0};
        if (body.contains("account")) account.id = body["account"].value("id", std::int64_t{0});
        return account;
    }
    nlohmann::json cloudSave(const Account& account) {
        const test::HttpReply reply = http.get(kSaveRoute, account.token);
        return reply.status == 200 ? reply.json() : nlohmann::json::object();
    }
    std::string cloudRecord(const Account& account) { return cloudSave(account).value("data", ""); }
    std::int64_t cloudVersion(const Account& account) { return cloudSave(account).value("version", std::int64_t{0}); }
    // The other device saves its record over whatever the cloud holds.
    void saveFromOtherDevice(const Account& account, const std::string& record, std::int64_t playTimeMs = 60000) {
        const nlohmann::json body = {{"version", cloudVersion(account)},
                                     {"playTimeMs", playTimeMs},
                                     {"description", "other device"},
                                     {"data", record}};
        const test::HttpReply reply = http.put(kSaveRoute, body, account.token);
        ASSERT_EQ(reply.status, 200) << reply.body;
        ASSERT_EQ(reply.json().value("kept", ""), "incoming") << reply.body;
    }
};

}  // namespace cloud_test
