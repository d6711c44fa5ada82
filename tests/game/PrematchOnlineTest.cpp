// Two (and three) games meet in "prematch" through a real kwrooms node on loopback: the search,
// the room made or joined, the acceptance panel judged by the room's master, and the move into
// "onlineMultiGame", or back to searching after a refusal, a time-out or a departure. While a
// panel is open the games run no faster than the clock, as the service limits the calls a second.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <thread>

#include "game/OnlineFixture.h"
#include "network/JoinBattle.h"
#include "network/matchmacking.h"
#include "platform/input/InputEvent.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/SimpleSceneLoad.h"

namespace {

class PrematchOnline : public online_pair::OnlineFixture {
protected:
    std::map<test::Harness*, int> battlesBuilt;

    // Opens "prematch" and waits for the search button; the battle scene only counts its builds.
    void open(test::Harness& h) {
        h.registerScene("onlineMultiGame", [this, &h](engine::Scene&) { ++battlesBuilt[&h]; });
        ASSERT_TRUE(h.loadScene("prematch"));
        ASSERT_TRUE(alonePaced(
            h, [&] { return searchReady(h) && connected(h); }, 5))
            << rooms.log();
    }
    void openBoth() {
        open(first);
        open(second);
    }

    static bool connected(test::Harness& h) { return service(h).IsConnectedAndReady(); }
    static bool searchReady(test::Harness& h) {
        auto* button = h.component<engine::Button>("SearchForAGameButton");
        return button && button->gameObject().activeInHierarchy() && button->interactable;
    }
    static bool alone(test::Harness& h) { return inRoomOf(h, 1); }
    static bool panelOpen(test::Harness& h) { return h.get("PanelJoinBattle").activeSelf(); }
    static JoinBattle& panel(test::Harness& h) { return *h.component<JoinBattle>("PanelJoinBattle"); }
    static matchmacking& match(test::Harness& h) { return *h.component<matchmacking>("MatchMackingManager"); }
    static std::string seat(test::Harness& h, int i) {
        return h.component<engine::Image>("seat" + std::to_string(i))->sprite.name;
    }
    static float bar(test::Harness& h) { return h.component<engine::Image>("ProgressBar")->fillAmount; }
    static std::string clock(test::Harness& h) { return h.component<engine::Text>("nbrTime")->text; }

    // `creator` searches first and waits alone in its new room; `joiner` then finds it.
    void meet(test::Harness& creator, test::Harness& joiner) {
        creator.tap("SearchForAGameButton");
        ASSERT_TRUE(paced([&] { return alone(creator); }, 5)) << rooms.log();
        joiner.tap("SearchForAGameButton");
        ASSERT_TRUE(paced([&] { return panelOpen(creator) && panelOpen(joiner); }, 6)) << rooms.log();
    }
    bool inBattle(test::Harness& h) { return h.activeScene() == "onlineMultiGame"; }

    // Frames `h` alone until `done` holds or `seconds` pass, no faster than the clock: connecting
    // takes real time, which a harness's frames would outrun.
    static bool alonePaced(test::Harness& h, const std::function<bool()>& done, double seconds) {
        const auto start = std::chrono::steady_clock::now();
        const double gameStart = h.time();
        while (!done()) {
            if (h.time() - gameStart > seconds) return false;
            const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - start;
            const double ahead = h.time() - gameStart - wall.count();
            if (ahead > 0) std::this_thread::sleep_for(std::chrono::duration<double>(ahead));
            h.frame();
        }
        return true;
    }

    // As both(), but no faster than the clock: the service limits the calls a device sends per
    // second, and a countdown's calls go every frame.
    bool paced(const std::function<bool()>& done, double seconds) {
        const auto start = std::chrono::steady_clock::now();
        const double gameStart = first.time();
        return both(
            [&] {
                const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - start;
                const double ahead = first.time() - gameStart - wall.count();
                if (ahead > 0) std::this_thread::sleep_for(std::chrono::duration<double>(ahead));
                return done();
            },
            seconds);
    }
};

TEST_F(PrematchOnline, TwoPlayersMeetAcceptAndLoadTheBattleOnceEach) {
    openBoth();
    first.tap("SearchForAGameButton");
    EXPECT_FALSE(first.component<engine::Button>("SearchForAGameButton")->interactable);
    EXPECT_TRUE(first.get("textWait").activeSelf());
    ASSERT_TRUE(paced([&] { return alone(first); }, 5));
    {
        const engine::RoomService& s = service(first);
        EXPECT_TRUE(std::regex_match(s.roomName(), std::regex("TestMap@[0-9a-f]{32}"))) << s.roomName();
        EXPECT_EQ(s.MaxPlayers(), 2);
        EXPECT_EQ(s.CustomProperties(), (std::vector<std::pair<std::string, std::string>>{{"KWCR0", "Test"}}));
        EXPECT_TRUE(s.IsMasterClient());
    }
    EXPECT_EQ(panel(first).NbrJoinMax, 2);

    second.tap("SearchForAGameButton");
    ASSERT_TRUE(paced([&] { return panelOpen(first) && panelOpen(second); }, 6));
    EXPECT_EQ(service(first).roomName(), service(second).roomName());
    EXPECT_FALSE(service(first).IsVisible()) << "a full room is hidden from later searches";
    EXPECT_FALSE(first.get("SearchForAGame").activeSelf());
    EXPECT_FALSE(first.get("ButtonCancel").activeSelf());
    first.frame();
    EXPECT_FALSE(first.get("BtnAccept").activeSelf()) << "accepted automatically";

    // Both seats turn accepted about a second after the panels open, on both devices.
    ASSERT_TRUE(paced([&] { return seat(first, 1) == "seat_accepted" && seat(second, 1) == "seat_accepted"; }, 3));
    EXPECT_EQ(seat(second, 0), "seat_accepted");
    EXPECT_LT(bar(second), 1.0f) << "the master's countdown reaches the other device";
    EXPECT_GT(bar(second), 0.9f);

    ASSERT_TRUE(paced([&] { return inBattle(first) && inBattle(second); }, 5)) << rooms.log();
    paced([] { return false; }, 1.5);  // the master's last calls arrive meanwhile
    EXPECT_EQ(battlesBuilt[&first], 1);
    EXPECT_EQ(battlesBuilt[&second], 1);
    EXPECT_TRUE(inRoomOf(first, 2) && inRoomOf(second, 2)) << "the battle is played in the same room";
}

TEST_F(PrematchOnline, TheMastersRepeatedLoadCallsRequestTheBattleOnceOnEachDevice) {
    openBoth();
    // Held back from the loader, the panels stay and keep hearing "LoadSceneAll" every frame.
    panel(first).canLoad = false;
    panel(second).canLoad = false;
    meet(first, second);
    ASSERT_TRUE(paced([&] { return panel(first).LoadLevelCount == 1 && panel(second).LoadLevelCount == 1; }, 4));
    paced([] { return false; }, 2);
    EXPECT_EQ(panel(first).LoadLevelCount, 1);
    EXPECT_EQ(panel(second).LoadLevelCount, 1);
}

TEST_F(PrematchOnline, ARefusalSendsBothBackToSearchingAndTheNextCountdownRunsFromTwentySeconds) {
    openBoth();
    panel(second).AutoJoin = false;
    meet(first, second);
    EXPECT_TRUE(second.get("BtnAccept").activeSelf());
    ASSERT_TRUE(paced([&] { return seat(second, 0) == "seat_accepted"; }, 3));
    second.tap("BtnRefus");
    ASSERT_TRUE(paced([&] { return seat(first, 1) == "seat_refused" && seat(second, 1) == "seat_refused"; }, 3));
    EXPECT_EQ(seat(first, 0), "seat_accepted") << "the master had accepted on its own";
    EXPECT_FALSE(second.get("BtnRefus").activeSelf());

    ASSERT_TRUE(paced([&] { return !panelOpen(first) && !panelOpen(second); }, 3));
    EXPECT_TRUE(paced([&] { return !service(first).InRoom() && !service(second).InRoom(); }, 2));
    EXPECT_EQ(seat(first, 0), "seat_waiting");
    EXPECT_TRUE(first.get("SearchForAGame").activeSelf());
    EXPECT_FALSE(match(first).Roomcreate);
    EXPECT_FALSE(searchReady(first)) << "the search returns three seconds after leaving";
    ASSERT_TRUE(paced([&] { return searchReady(first) && searchReady(second); }, 4));
    EXPECT_TRUE(first.get("ButtonBack").activeSelf());

    meet(first, second);
    first.frame();
    EXPECT_NEAR(bar(first), 20.0f / 45.0f, 0.01f);
    // The first panel's automatic acceptance is not repeated: both players accept by hand.
    EXPECT_TRUE(first.get("BtnAccept").activeSelf());
    first.tap("BtnAccept");
    second.tap("BtnAccept");
    ASSERT_TRUE(paced([&] { return inBattle(first) && inBattle(second); }, 5)) << rooms.log();
    EXPECT_EQ(battlesBuilt[&first], 1);
    EXPECT_EQ(battlesBuilt[&second], 1);
}

TEST_F(PrematchOnline, WhenTheOtherNeverAcceptsTheMastersCountdownEndsTheAttemptForBoth) {
    openBoth();
    panel(first).temps = 8;  // the master's countdown, shortened from 45 s: it runs at the clock's pace
    panel(second).AutoJoin = false;
    meet(first, second);
    ASSERT_TRUE(paced([&] { return seat(second, 0) == "seat_accepted"; }, 3));
    EXPECT_FALSE(paced([&] { return seat(first, 1) != "seat_waiting"; }, 5)) << "nobody judged before the time";
    ASSERT_TRUE(paced([&] { return seat(first, 0) == "seat_refused" && seat(second, 0) == "seat_refused"; }, 4))
        << rooms.log();
    EXPECT_EQ(seat(first, 1), "seat_refused");
    EXPECT_LT(panel(first).temps, 0.0f);
    EXPECT_FALSE(second.get("BtnAccept").activeSelf());
    ASSERT_TRUE(paced([&] { return !service(first).InRoom() && !service(second).InRoom(); }, 4));
    ASSERT_TRUE(paced([&] { return searchReady(first) && searchReady(second); }, 4));
    EXPECT_EQ(battlesBuilt[&first] + battlesBuilt[&second], 0);
}

TEST_F(PrematchOnline, WaitingAloneTheTimerCountsAndASecondSearchOrTheBackKeyDoNothing) {
    open(first);
    first.tap("SearchForAGameButton");
    ASSERT_TRUE(paced([&] { return alone(first); }, 5));
    const std::string room = service(first).roomName();
    EXPECT_TRUE(first.get("ButtonCancel").activeSelf());
    EXPECT_FALSE(first.get("ButtonBack").activeSelf());
    EXPECT_TRUE(first.get("textSearchOppo").activeSelf());

    ASSERT_TRUE(first.runUntil([&] { return match(first).tempsSec >= 59.6f; }, 65));
    EXPECT_EQ(clock(first), "0:60") << "rounded, the seconds read 60 until they wrap";
    first.seconds(0.5);
    EXPECT_EQ(clock(first), "1:00");

    first.tap("SearchForAGameButton");
    match(first).CreateSearch();  // the button is disabled; a press through any other way is ignored too
    first.pressKey(engine::Key::Back);
    first.seconds(14.7);
    EXPECT_EQ(clock(first), "1:15");
    EXPECT_EQ(first.activeScene(), "prematch");
    EXPECT_EQ(service(first).roomName(), room);

    first.tap("ButtonCancel");
    ASSERT_TRUE(paced([&] { return !service(first).InRoom() && first.get("textWait").activeSelf(); }, 2));
    ASSERT_TRUE(first.runUntil([&] { return searchReady(first); }, 4));
    EXPECT_TRUE(first.get("ButtonBack").activeSelf());
    first.pressKey(engine::Key::Back);
    EXPECT_TRUE(first.runUntil([&] { return first.activeScene() == "MainMenu"; }, 2));
}

TEST_F(PrematchOnline, OfThreePlayersRacingForOneSeatOneGetsItAndTheOtherOpensItsOwnRoom) {
    test::Harness third{online_pair::seeded(3)};
    pointAtNode(third);
    openBoth();
    open(third);
    first.tap("SearchForAGameButton");
    ASSERT_TRUE(paced([&] { return alone(first); }, 5));
    // Both presses land in the same frame of the service's time.
    second.press("SearchForAGameButton");
    third.press("SearchForAGameButton");
    second.release();
    third.release();
    auto all = [&](const std::function<bool()>& done, double seconds) {
        return paced(
            [&] {
                third.frame();
                return done();
            },
            seconds);
    };
    ASSERT_TRUE(all([&] { return inRoomOf(first, 2) && (alone(second) || alone(third)); }, 8)) << rooms.log();
    test::Harness& seated = alone(third) ? second : third;
    test::Harness& apart = alone(third) ? third : second;
    EXPECT_EQ(service(seated).roomName(), service(first).roomName());
    EXPECT_NE(service(apart).roomName(), service(first).roomName());
    EXPECT_TRUE(service(apart).IsMasterClient());
    ASSERT_TRUE(all([&] { return panelOpen(first) && panelOpen(seated); }, 3));
    all([] { return false; }, 0.5);
    EXPECT_FALSE(panelOpen(apart)) << "the third one waits in its own room";
    EXPECT_TRUE(alone(apart));
}

TEST_F(PrematchOnline, TheMasterLeavingDuringTheAcceptanceSendsTheOtherBackToSearching) {
    openBoth();
    panel(second).AutoJoin = false;
    meet(first, second);
    ASSERT_TRUE(paced([&] { return seat(second, 0) == "seat_accepted"; }, 3));
    service(first).Disconnect();  // the master's device drops out
    ASSERT_TRUE(paced([&] { return seat(second, 1) == "seat_refused"; }, 3)) << rooms.log();
    ASSERT_TRUE(paced([&] { return !service(second).InRoom() && !panelOpen(second); }, 4));
    ASSERT_TRUE(paced([&] { return searchReady(second); }, 4));
    EXPECT_EQ(battlesBuilt[&second], 0) << "no battle alone";

    second.tap("SearchForAGameButton");
    ASSERT_TRUE(paced([&] { return alone(second); }, 5)) << "a new search opens a new room";
    EXPECT_TRUE(service(second).IsMasterClient());
}

}  // namespace
