// Signing in to a real kwservices as a player does, and what the first sign-in of a device reads:
// the restore offer when the cloud has played more, none on equal counts or on later starts, a
// record of another form refused, and signing out from the settings.
#include <gtest/gtest.h>

#include <string>

#include "game/CloudFixture.h"
#include "kwservices/store/Store.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "services/CloudRecord.h"
#include "support/LogCapture.h"
#include "ui/Config.h"
#include "ui/HomeManager.h"
#include "ui/dialogs/DialogGPGSaveload.h"
#include "ui/dialogs/DialogGPGloadError.h"

namespace {

using cloud_test::Account;
using cloud_test::Progression;

// The results add up to 6 + 3 + 2 + 1 + 4 + 2 = 18 matches. The tests compare this total with the
// local one, so a changed entry also changes which side has played more. One entry must stay 6
// with other fields around it, because the odd record below is made by replacing "&6&".
Progression otherDevice() {
    Progression p;
    p.coins = 4321;
    p.exper = 765;
    p.mp = 12;
    p.results = {6, 3, 2, 1, 4, 2};  // 18 matches
    return p;
}

struct CloudSaveSignIn : cloud_test::CloudFixture {
    // Instance is tested first, so asking before a dialog exists gives false instead of going
    // through an empty reference.
    bool offered() { return DialogGPGSaveload::Instance && DialogGPGSaveload::Instance->isVisible(); }
    bool loadFailed() { return DialogGPGloadError::Instance && DialogGPGloadError::Instance->isVisible(); }
    // The cloud's record has been read and merged (or found empty).
    bool loaded(const test::LogCapture& log) {
        // Either message is enough, hence the sum of the two counts. The capture passed in must
        // have been made before the sign-in, or a line logged earlier is missed and the wait runs
        // out.
        return log.count("Merging with existing game progress.") + log.count("No data saved to the cloud yet...") > 0;
    }
};

TEST_F(CloudSaveSignIn, FirstStartSignsInLoadsAndRestoresTheCloudsProgression) {
    const Account account = createAccount("Second Device");
    const std::string record = cloud_test::recordOf(otherDevice());
    // The record is in the cloud before the game starts, so the first sign-in already finds
    // something to offer.
    saveFromOtherDevice(account, record);

    test::LogCapture log;
    test::Harness& h = startOnHome();
    // The key is missing here rather than 0. A sign-in sets it to 1 and a sign-out to 0, so its
    // absence is what marks a device that has not signed in yet.
    EXPECT_FALSE(h.hasPref(GameServicesScript::kSignInKey));
    signInOnSheet(account);
    ASSERT_TRUE(onClock([this] { return offered(); })) << server.log();
    EXPECT_TRUE(script().IsFirstTime);
    EXPECT_EQ(h.prefInt(GameServicesScript::kSignInKey), 1);
    EXPECT_EQ(log.count("[callback] Signed in!"), 1);
    EXPECT_EQ(log.count("Loading game progress from the cloud."), 1);
    EXPECT_FALSE(shown("ServicesSignIn"));
    EXPECT_EQ(script().loadString, record);

    h.seconds(0.5);
    h.tap("cloudKeepCloud");
    EXPECT_FALSE(offered());
    EXPECT_GE(h.prefInt("neplg"), 15);
    EXPECT_LE(h.prefInt("neplg"), 1350);
    h.seconds(4);  // the home counters count to the restored values
    scoreManager& store = *scoreManager::Instance;
    EXPECT_EQ(store.Coins(), 4321);
    EXPECT_EQ(store.Exper(), 765);
    EXPECT_EQ(store.Mpoints(), 12);
    // The label is allowed to be one off because it is a counter running up to its value; the
    // store itself is compared exactly above.
    EXPECT_NEAR(std::stoi(h.component<engine::Text>("tunBarTxt")->text), 4321, 1);
    // The game writes its progression out again and must produce the same string, so a field that
    // is lost, swapped or reformatted on restoring shows here even without a check of its own.
    EXPECT_EQ(script().DonneesActuelles(), record) << "every field restored";
}

TEST_F(CloudSaveSignIn, ALaterStartSignsInSilentlyAndLoadsNothing) {
    const Account account = createAccount("Returning");
    // This start leaves the preferences and the session behind that the second start below relies
    // on. The cloud is still empty, so there is nothing to offer yet.
    firstStartSignedIn(account);
    EXPECT_FALSE(offered()) << "an empty cloud offers nothing";

    // Meanwhile the other device played more; this device's later start does not look.
    saveFromOtherDevice(account, cloud_test::recordOf(otherDevice()));
    test::LogCapture log;
    test::Harness& h = startOnHome();
    EXPECT_EQ(h.prefInt(GameServicesScript::kSignInKey), 1);
    ASSERT_TRUE(onClock([] { return signedIn(); })) << server.log();
    EXPECT_FALSE(script().IsFirstTime);
    EXPECT_FALSE(shown("ServicesSignIn")) << "silent: no sheet";
    // The sign-in has just been seen, and a load would follow it. Without these two seconds the
    // zero count below could pass simply because the load had not begun.
    h.seconds(2);
    EXPECT_EQ(log.count("Loading game progress from the cloud."), 0);
    EXPECT_FALSE(offered());
}

TEST_F(CloudSaveSignIn, EqualMatchCountsOfferNothing) {
    const Account account = createAccount("Even Count");
    Progression cloud = otherDevice();
    saveFromOtherDevice(account, cloud_test::recordOf(cloud));

    test::LogCapture log;
    test::Harness& h = startGame();
    Progression here;
    // 18 + 0 + 0 + 0 + 0 + 0 equals the cloud's 18 although the modes differ, so the totals decide
    // and not the single entries.
    here.results = {18, 0, 0, 0, 0, 0};  // as many matches, other modes
    cloud_test::play(h, here);
    ASSERT_TRUE(h.loadScene("MainMenu"));
    signInOnSheet(account);
    // The absence of an offer proves something only after the cloud's record has been read, so the
    // test waits for the log to say so before it looks.
    ASSERT_TRUE(onClock([&] { return loaded(log); })) << server.log();
    h.seconds(1);
    EXPECT_FALSE(offered());
    EXPECT_EQ(h.prefInt("vctr"), 18);
}

TEST_F(CloudSaveSignIn, ASaveAskedForWhileALoadOpensLeavesTheLoadALoad) {
    const Account account = createAccount("Two At Once");
    firstStartSignedIn(account);
    saveFromOtherDevice(account, cloud_test::recordOf(otherDevice()));
    test::LogCapture log;
    script().LoadFromCloud();
    // The save sets isSaving while the load's open is still under way. If the answer to that open
    // were judged by this shared flag, the load would turn into a save and overwrite the cloud's
    // record; the offer and loadString below show that it does not.
    script().SaveToCloud();  // before the load's open has been answered
    EXPECT_TRUE(script().isSaving);
    ASSERT_TRUE(onClock([this] { return offered(); })) << server.log();
    EXPECT_EQ(script().loadString, cloud_test::recordOf(otherDevice()));
    ASSERT_TRUE(onClock([&] { return log.count("Game ") == 1; })) << "and the save was written";
}

// Records the server would refuse, put in its store behind its back: one field short, and an int
// that is no number.
struct CloudSaveOddRecord : CloudSaveSignIn, ::testing::WithParamInterface<std::string> {
    // Builds a broken record from a good one. "short" cuts it at the last '&', which drops the
    // final field; another kind turns the first "&6&" into "&six&", keeping the number of fields.
    // The good record must contain a field of exactly 6, since replace throws when find returns
    // npos.
    static std::string odd(const std::string& kind) {
        const std::string good = cloud_test::recordOf(otherDevice());
        if (kind == "short") return good.substr(0, good.rfind('&'));
        std::string record = good;
        return record.replace(record.find("&6&"), 3, "&six&");
    }
};

TEST_P(CloudSaveOddRecord, IsRefusedAndTheProgressionKept) {
    const std::string bad = odd(GetParam());
    // Makes sure the record really breaks the form, otherwise the refusal expected further down
    // would be tested with a valid one.
    ASSERT_NE(cloud_record::formError(bad), std::nullopt);
    const Account account = createAccount("Odd Record");
    {
        // Opens the running server's own database file, so the commit does not pass through the
        // server's checks. The block ends the handle's life before the game starts.
        const auto store = kwservices::openStore("sqlite:" + (server.folder() / "kwservices.sqlite").string());
        kwservices::SaveCommit commit;
        commit.name = "QUILLMOORKWGAME";
        commit.data = bad;
        commit.playTimeMs = 1000;
        ASSERT_TRUE(store->commitSave(account.id, commit, 16));
    }
    test::Harness& h = startGame();
    Progression here;
    here.coins = 77;
    // Two matches here are fewer than the cloud's 18, so the offer comes up. A malformed record is
    // still offered, and the refusal follows when the player chooses to keep the cloud's.
    here.results = {1, 1, 0, 0, 0, 0};
    cloud_test::play(h, here);
    ASSERT_TRUE(h.loadScene("MainMenu"));
    // Taken before signing in and compared after the refusal, so a restore that stopped halfway
    // would show as a difference in some field.
    const std::string before = script().DonneesActuelles();
    signInOnSheet(account);
    ASSERT_TRUE(onClock([this] { return offered(); })) << server.log();
    test::LogCapture log(spdlog::level::warn);
    h.seconds(0.5);
    h.tap("cloudKeepCloud");
    EXPECT_FALSE(offered());
    EXPECT_TRUE(loadFailed());
    EXPECT_EQ(log.count("The cloud record is not restored: "), 1);
    EXPECT_EQ(script().DonneesActuelles(), before);
    EXPECT_EQ(scoreManager::Instance->Coins(), 77);
}

INSTANTIATE_TEST_SUITE_P(Records, CloudSaveOddRecord, ::testing::Values("short", "nonNumeric"));

TEST_F(CloudSaveSignIn, SigningOutInTheSettingsRevokesTheSessionAndStopsTheSaves) {
    const Account account = createAccount("Leaving Soon");
    firstStartSignedIn(account);
    test::Harness& h = *game;
    HomeManager::Instance->configAnim->play(Config::kOpenState, 0, 0.25f);
    h.seconds(0.4);
    ASSERT_TRUE(Config::Instance->isOpen());
    // The token is read while the preference still exists, and it must work now: the 200 before
    // the tap shows that the 401 after it comes from signing out and not from a bad token.
    const std::string token = h.prefString("kwservices.session");
    ASSERT_EQ(http.get("/v1/me", token).status, 200);
    h.tap("oGpg");
    EXPECT_FALSE(signedIn());
    // The game counts as signed out right after the tap, but the server hears of it by a request,
    // so the test waits for that to finish before it asks the server.
    ASSERT_TRUE(onClock(idle));
    EXPECT_EQ(http.get("/v1/me", token).status, 401) << "revoked on the server";
    EXPECT_FALSE(h.hasPref("kwservices.session")) << "and forgotten here";
    EXPECT_EQ(h.prefInt(GameServicesScript::kSignInKey), 0);
    EXPECT_EQ(h.component<engine::Image>("oGpg")->sprite.name, "settings_knob_off");

    const std::int64_t version = cloudVersion(account);
    test::LogCapture log;
    scoreManager::Instance->AddCoins(10);
    // Longer than the one second a save waits after a credit, so a delayed save would have fired
    // by now. The direct call that follows covers the other way to a save, and both together log a
    // single refusal.
    h.seconds(1.5);
    script().SaveToCloud();
    EXPECT_EQ(log.count("Not authenticated!"), 1);
    EXPECT_EQ(log.count("Saving progress to the cloud"), 0);
    ASSERT_TRUE(onClock(idle));
    EXPECT_EQ(cloudVersion(account), version);
}

}  // namespace
