// "prematch" on one device: the region connection, the notice of a service that cannot be
// reached with its retry and home, and the two ways the online battle is entered and left.
#include <gtest/gtest.h>

#include <string>

#include "network/OnlineServiceNotice.h"
#include "network/Regions.h"
#include "platform/locale/Localization.h"
#include "platform/rooms/RoomService.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "support/Harness.h"
#include "support/LogCapture.h"
#include "ui/ReturnMainScene.h"
#include "ui/SimpleSceneLoad.h"

namespace {

// GoogleTest builds a new fixture for each test, so a test never sees the scenes or preferences
// left by the one before it. SetUp makes the player a returning one and empties the region table
// before a scene is loaded, so a connection started by "prematch" is bound to fail.
class Prematch : public ::testing::Test {
protected:
    void SetUp() override {
        // The scope is held while RoomService::current() is reached directly; noticeShown and the
        // direct calls on Instance objects below take it for the same reason.
        auto scope = h.enter();
        h.returningPlayer();
        // No region has an endpoint: nothing can be reached.
        engine::RoomService::current().settings.regions = {};
    }

    std::string text(const std::string& name) { return h.get(name).getComponent<engine::Text>()->text; }
    std::string phrase(const std::string& name) { return h.engine().locale().get(name); }
    // Instance is tested before it is used, so a scene without a notice counts as "not shown"
    // instead of dereferencing null.
    bool noticeShown() {
        auto scope = h.enter();
        return OnlineServiceNotice::Instance && OnlineServiceNotice::Instance->isShown();
    }

    test::Harness h;
};

TEST_F(Prematch, ASecondAfterOpeningItNamesTheRegionAndOffersTheSearch) {
    ASSERT_TRUE(h.loadScene("prematch"));
    EXPECT_TRUE(h.get("Regions").activeSelf());
    EXPECT_FALSE(h.get("SearchForAGame").activeSelf());
    EXPECT_EQ(text("regionText"), "");
    // The wait is bracketed from both sides: at 0.9 s nothing may have changed, and 0.2 s later,
    // at 1.1 s, the connection must have been made.
    h.seconds(0.9);
    EXPECT_TRUE(h.get("Regions").activeSelf()) << "the connection waits a second";
    h.seconds(0.2);
    EXPECT_EQ(text("regionText"), "Connected to Region : EU");
    EXPECT_FALSE(h.get("Regions").activeSelf());
    EXPECT_TRUE(h.get("SearchForAGame").activeInHierarchy());
    EXPECT_TRUE(h.component<engine::Button>("SearchForAGameButton")->interactable);
    EXPECT_EQ(h.component<Regions>("Regions")->regionConnect, "eu");
}

TEST_F(Prematch, RegionSelectorsMapToTheirRegionsAndOthersConnectNowhere) {
    const std::pair<int, std::string> table[] = {{0, "eu"},  {1, "us"}, {2, "asia"}, {3, "jp"}, {4, "au"},
                                                 {5, "usw"}, {6, "sa"}, {7, "kr"},   {8, ""},   {-1, ""}};
    // Selectors 0 to 7 have a region. The rows for 8 and -1 sit just outside both ends and must
    // give an empty name, not a neighbour's.
    for (const auto& [selector, region] : table) EXPECT_EQ(Regions::regionOf(selector), region) << selector;
    ASSERT_TRUE(h.loadScene("prematch"));
    {
        auto scope = h.enter();
        // Called straight after the load, so the result comes from this call and not from the
        // automatic connection a second later.
        Regions::Instance->ChangeRegion(8);
    }
    EXPECT_EQ(text("regionText"), "") << "no text for a selector outside the table";
    EXPECT_TRUE(h.get("SearchForAGame").activeInHierarchy());
    EXPECT_FALSE(noticeShown()) << "a selector outside the table is not a failure of the service";
}

TEST_F(Prematch, NoServiceIsToldInPlainWordsAndRetryAndHomeWork) {
    // MP is kept twice, transformed.
    const int mp = h.prefInt("mspo"), mpCheck = h.prefInt("mohem");
    ASSERT_TRUE(h.loadScene("prematch"));
    // 1.2 s is past the one-second wait, so the attempt has been made and has failed.
    h.seconds(1.2);
    ASSERT_TRUE(noticeShown());
    EXPECT_EQ(text("onlineMessage"), phrase("onlineNoService"));

    h.tap("SearchForAGameButton");  // the notice covers the screen
    // Long enough for a search to show itself in the label, had the tap reached the button under
    // the notice.
    h.seconds(2.5);
    EXPECT_EQ(text("textNewbattle"), phrase("prematchNewBattle"));
    EXPECT_TRUE(h.get("textNewbattle").activeSelf()) << "the tap went to the notice, not to the search";

    h.tap("BtnRetry");
    // Both conditions are needed: the active scene is already "prematch" when Retry is tapped, so
    // the name alone would be true at once. The 1.2 s that follow cover the new wait before the
    // second failure.
    EXPECT_TRUE(h.runUntil([&] { return h.activeScene() == "prematch" && !noticeShown(); }, 2));
    h.seconds(1.2);
    EXPECT_TRUE(noticeShown()) << "tried again, and told again";

    h.tap("BtnHome");
    EXPECT_TRUE(h.runUntil([&] { return h.activeScene() == "MainMenu"; }, 3));
    // The stored values are compared as they are, without undoing their transformation; a spend
    // would change them.
    EXPECT_EQ(h.prefInt("mspo"), mp) << "no MP is spent before the battle";
    EXPECT_EQ(h.prefInt("mohem"), mpCheck);
}

TEST_F(Prematch, TheBackKeyOutsideARoomGoesHome) {
    ASSERT_TRUE(h.loadScene("prematch"));
    // 0.2 s is well before the connection attempt, so the key is pressed while no notice is up.
    h.seconds(0.2);
    h.pressKey(engine::Key::Back);
    EXPECT_TRUE(h.runUntil([&] { return h.activeScene() == "MainMenu"; }, 1));
}

TEST_F(Prematch, TheOnlineLoadOutsideARoomSaysWhyAndTheBattleLeavesForMatchmaking) {
    ASSERT_TRUE(h.loadScene("MainMenu"));
    test::LogCapture log;
    {
        auto scope = h.enter();
        SimpleSceneLoad::instance->LoadLevelOnline("onlineMultiGame");
    }
    // Gives a wrongly accepted load time to show itself before the scene and the loading screen
    // are checked.
    h.seconds(0.3);
    EXPECT_EQ(h.activeScene(), "MainMenu");
    EXPECT_FALSE(h.get("loadingUI").activeInHierarchy());
    EXPECT_EQ(log.count("not in an online room; 'onlineMultiGame' not loaded"), 1);

    // A stand-alone "Battle" holding just the component under test, so leaving it depends on
    // nothing else in a real battle.
    h.registerScene("Battle", [](engine::Scene&) { engine::createGameObject("back").addComponent<ReturnMainScene>(); });
    ASSERT_TRUE(h.loadScene("Battle"));
    h.component<ReturnMainScene>("back")->BackMain();
    h.frame();
    EXPECT_EQ(h.activeScene(), "prematch");
    {
        auto scope = h.enter();
        // Going back to matchmaking must not leave the room service connected.
        EXPECT_FALSE(engine::RoomService::current().IsConnected());
    }
}

}  // namespace
