// A signed-in game against a real kwservices: the save a second after a credit (one for a burst),
// the experience on the leaderboard after a credited match, a server killed mid-save, and the
// services' screens opened from the game.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "game/CloudFixture.h"
#include "platform/ui/Text.h"
#include "progression/StoreTestPanel.h"
#include "support/LogCapture.h"

namespace {

using cloud_test::Account;

struct CloudSaveSync : cloud_test::CloudFixture {
    Account account;
    // An ASSERT that fails in the base SetUp leaves just that function, so the failure has to be
    // checked here, or the sign-in would run against a server that did not start.
    void SetUp() override {
        CloudFixture::SetUp();
        if (HasFatalFailure()) return;
        account = createAccount("Busy Player");
        firstStartSignedIn(account);
    }
};

TEST_F(CloudSaveSync, ABurstOfCreditsIsSavedOnceASecondAfterTheLast) {
    test::Harness& h = *game;
    test::LogCapture log;
    scoreManager& store = *scoreManager::Instance;
    // The credits fall at 0, 0.2, 0.4, 0.6 and 0.8 s, and the loop ends at 1.0 s. The check after
    // 0.7 s more is 1.7 s after the first credit but 0.9 s after the last, so it fails if later
    // credits do not restart the delay. The next 0.2 s bring it to 1.1 s, past the second.
    for (int i = 0; i < 5; ++i) {
        store.AddCoins(100);
        h.seconds(0.2);
    }
    h.seconds(0.7);
    EXPECT_EQ(log.count("Saving progress to the cloud"), 0) << "not before the second has passed";
    EXPECT_EQ(cloudVersion(account), 0);
    h.seconds(0.2);
    EXPECT_EQ(log.count("Saving progress to the cloud... filename: QUILLMOORKWGAME"), 1);
    ASSERT_TRUE(onClock([this] { return cloudVersion(account) > 0; })) << server.log();
    ASSERT_TRUE(onClock(idle));
    // The version starts at 0 and rises with a stored save, so 1 means that the five credits made
    // one commit.
    EXPECT_EQ(cloudVersion(account), 1) << "one save for the burst";
    EXPECT_EQ(cloudRecord(account), script().DonneesActuelles());
    EXPECT_EQ(script().saveString, cloudRecord(account));
    EXPECT_EQ(log.count("Game "), 1);
}

TEST_F(CloudSaveSync, ACreditedMatchPutsTheStoredExperienceOnTheLeaderboard) {
    test::LogCapture log;
    scoreManager& store = *scoreManager::Instance;
    store.testWin("ia");
    ASSERT_TRUE(onClock([&] { return log.count("Reported score successfully") == 1; })) << server.log();
    // Read over HTTP with the player's token, so the board is checked as the server holds it and
    // not as the game believes it to be.
    const nlohmann::json board = http.get("/v1/leaderboards/kw_experience", account.token).json();
    ASSERT_EQ(board["top"].size(), 1u) << board.dump();
    EXPECT_EQ(board["top"][0].value("name", ""), "Busy Player");
    // The default of -1 keeps a missing score from matching, and the check that the experience is
    // above 0 rules out a pass on 0 == 0.
    EXPECT_EQ(board["top"][0].value("score", -1), store.Exper());
    EXPECT_GT(store.Exper(), 0);
}

TEST_F(CloudSaveSync, AServerKilledMidSaveLeavesTheGameAsItWasAndTheSaveFollowsItsReturn) {
    test::Harness& h = *game;
    scoreManager& store = *scoreManager::Instance;
    const int coins = store.Coins();
    test::LogCapture log;
    store.AddCoins(250);
    // Stops at the frame in which the save is announced, so that the kill comes while the save is
    // still on its way.
    ASSERT_TRUE(h.runUntil([&] { return log.count("Saving progress to the cloud") == 1; }, 2));
    server.process().kill();
    // Waits until the process has ended. Otherwise the save could still be answered by a server
    // that is about to die.
    ASSERT_EQ(server.process().waitFor(std::chrono::seconds(5)), -1);

    // The game plays on from this device, and the save waits on it.
    ASSERT_TRUE(onClock(idle));
    h.seconds(3);
    EXPECT_EQ(store.Coins(), coins + 250);
    EXPECT_TRUE(signedIn());
    // Taken while the server is down and after the 250 coins were credited. Finding this very
    // string in the cloud later proves that the interrupted save arrived and not an older state.
    const std::string record = script().DonneesActuelles();

    server.restart();
    ASSERT_TRUE(server.ready()) << server.log();
    ASSERT_TRUE(onClock([&] { return cloudRecord(account) == record; }, 15)) << server.log();
    // The record being in the cloud is not enough: the queue must also let go of the commit once
    // it is stored, or it would be sent again.
    EXPECT_TRUE(onClock([] { return engine::GameServices::current().pendingCommits() == 0; }));
    EXPECT_EQ(store.Coins(), coins + 250);
}

TEST_F(CloudSaveSync, TheProfileOpensTheLeaderboardAndTheTestPanelTheSavedGames) {
    test::Harness& h = *game;
    scoreManager& store = *scoreManager::Instance;
    // The match gives the player a score, without which the leaderboard would have no first row to
    // find.
    store.testWin("ia");
    ASSERT_TRUE(onClock(idle));
    h.tap("BoutonProfil");
    h.seconds(0.5);
    h.tap("profilLeaderboard");
    ASSERT_TRUE(onClock([this] { return shown("LeaderboardRow0"); })) << server.log();
    const engine::GameObject* name = h.get("LeaderboardRow0").findDescendant("Name");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->getComponent<engine::Text>()->text, "Busy Player");
    h.tap("LeaderboardClose");
    EXPECT_FALSE(shown("ServicesLeaderboard"));

    // The developer's test panel: its "show GPG UI" button.
    store.testIsOn();
    // The panel's items are read after a frame has run with the panel switched on, because their
    // rectangles are needed for the tap below.
    h.frame();
    const auto& items = store.getComponent<StoreTestPanel>()->items();
    const auto button =
        std::find_if(items.begin(), items.end(), [](const auto& i) { return i.label == "show GPG UI"; });
    ASSERT_NE(button, items.end());
    // Items of this panel are found by label and tapped by screen position. The 5 units move the
    // point from the rectangle's corner to its inside.
    h.tapScreen({button->rect.x + 5, button->rect.y + 5});
    ASSERT_TRUE(onClock([this] { return shown("ServicesSavedGames"); }));
    EXPECT_NE(h.get("ServicesSavedGames").getComponentInChildren<engine::Text>(), nullptr);
    h.tap("SavedGamesClose");
    EXPECT_FALSE(shown("ServicesSavedGames"));
}

}  // namespace
