// Two games on one machine play local-network battles against each other: two engines in this
// process, each with its own real sockets on loopback, discovery broadcasting to 127.255.255.255.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "battle/AutoPlayer.h"
#include "battle/kwCase.h"
#include "battle/netplateau.h"
#include "network/MatchController.h"
#include "platform/net/LanSession.h"
#include "support/FreePort.h"
#include "support/Harness.h"
#include "ui/dialogs/DialogHasLeft.h"
#include "ui/dialogs/DialogWaitingForOpp.h"
#include "ui/dialogs/DialogWinLose.h"
#include "ui/interfaceMulti.h"

namespace {

test::HarnessOptions seeded(std::uint32_t seed) {
    test::HarnessOptions o;
    o.seed = seed;
    return o;
}

// What one device knows of a board, its cells named as on the device that owns the board.
std::map<std::string, std::pair<bool, bool>> boardSeen(
    const engine::OrderedMap<std::string, engine::Ref<kwCase>>& cells, bool opponentBoard) {
    std::map<std::string, std::pair<bool, bool>> seen;
    for (const auto& [name, cell] : cells) {
        if (!cell) continue;
        std::string owned = name;
        if (opponentBoard) {
            std::replace(owned.begin(), owned.end(), 'K', 'R');
            std::replace(owned.begin(), owned.end(), 'Q', 'C');
        }
        seen[owned] = {cell->Attacked, cell->Attacked && cell->Occupied};
    }
    return seen;
}

class LanBattleTest : public ::testing::Test {
protected:
    test::Harness host{seeded(1)};
    test::Harness client{seeded(2)};
    const std::uint16_t discoveryPort = test::freeUdpPort();

    void SetUp() override {
        for (test::Harness* h : {&host, &client}) {
            auto scope = h->enter();
            h->returningPlayer();
            engine::LanSessionSettings& settings = engine::LanSession::current().settings;
            settings.networkPort = 0;
            settings.discoveryPort = discoveryPort;
            settings.broadcastAddress = "127.255.255.255";
        }
    }

    void open(bool cards) {
        host.chooseMode({.cards = cards, .host = true});
        client.chooseMode({.cards = cards, .host = false});
        ASSERT_TRUE(host.loadScene("localMultiGame"));
        ASSERT_TRUE(client.loadScene("localMultiGame"));
        ASSERT_TRUE(both([this] { return present(host) && present(client); }, 15)) << "the players never met";
    }

    // Runs the two engines frame by frame until `done` holds or `seconds` of game time pass.
    bool both(const std::function<bool()>& done, double seconds) {
        const double end = host.time() + seconds;
        while (!done()) {
            if (host.time() > end) return false;
            host.frame();
            client.frame();
        }
        return true;
    }

    static bool present(test::Harness& h) {
        auto scope = h.enter();
        return MatchController::Instance && MatchController::Instance->playersArePresent;
    }
    static netplateau& battle(test::Harness& h) {
        auto scope = h.enter();
        return *netplateau::Instance;
    }
    static void autoplay(test::Harness& h) {
        auto scope = h.enter();
        engine::createGameObject("AutoPlayer").addComponent<AutoPlayer>();
    }
    static bool idle(test::Harness& h) {
        auto scope = h.enter();
        const netplateau* b = netplateau::Instance.get();
        return b && !b->treatingAttack && b->CaseAttaquee.empty();
    }
    static bool over(test::Harness& h) {
        auto scope = h.enter();
        return netplateau::Instance && netplateau::Instance->gameState == gameStateEnum::GameOver;
    }
    static bool dialogShown(test::Harness& h, bool hasLeft) {
        auto scope = h.enter();
        if (hasLeft) return DialogHasLeft::Instance && DialogHasLeft::Instance->isVisible();
        return DialogWinLose::Instance && DialogWinLose::Instance->isVisible();
    }
};

TEST_F(LanBattleTest, TheHostKnowsItHostsAndBothPlayersArePresentOnce) {
    open(false);
    for (test::Harness* h : {&host, &client}) {
        auto scope = h->enter();
        EXPECT_EQ(MatchController::Instance->playersList.size(), 2u);
        EXPECT_EQ(engine::LanSession::current().players().size(), 2u);
    }
    EXPECT_TRUE(battle(host).isHostLocalPlayer);
    EXPECT_FALSE(battle(client).isHostLocalPlayer);
    // One of them begins, as the host drew it, and both agree.
    EXPECT_TRUE(both([this] { return battle(host).playerTurn != battle(client).playerTurn; }, 2));
}

TEST_F(LanBattleTest, AWholeBattleWithCardsKeepsBothBoardsEqualToTheEnd) {
    open(true);
    autoplay(host);
    autoplay(client);
    int comparisons = 0;
    ASSERT_TRUE(both(
        [&] {
            if (idle(host) && idle(client)) {
                auto hostOwn = boardSeen(battle(host).cellsListJ1, false);
                auto clientSees = boardSeen(battle(client).cellsListJ2, true);
                auto clientOwn = boardSeen(battle(client).cellsListJ1, false);
                auto hostSees = boardSeen(battle(host).cellsListJ2, true);
                if (hostOwn == clientSees && clientOwn == hostSees)
                    ++comparisons;
                else {
                    // The other device may be one action behind for a frame or two; a lasting
                    // difference fails below as a battle that never ends equal.
                }
            }
            return over(host) && over(client);
        },
        900))
        << "the battle did not end";
    EXPECT_GT(comparisons, 20);
    EXPECT_EQ(boardSeen(battle(host).cellsListJ1, false), boardSeen(battle(client).cellsListJ2, true));
    EXPECT_EQ(boardSeen(battle(client).cellsListJ1, false), boardSeen(battle(host).cellsListJ2, true));
    EXPECT_EQ(battle(host).nbrDestroyedUnit, battle(client).OpponentNbrDestroyedUnit);
    EXPECT_EQ(battle(client).nbrDestroyedUnit, battle(host).OpponentNbrDestroyedUnit);
    both([this] { return dialogShown(host, false) && dialogShown(client, false); }, 5);
    const std::string hostWinner = host.prefString("lastWinner"), clientWinner = client.prefString("lastWinner");
    EXPECT_NE(hostWinner, clientWinner);
    EXPECT_TRUE(hostWinner == "Player1" || hostWinner == "oppoPlayer") << hostWinner;
    EXPECT_EQ(host.prefInt("vctrlm") + client.prefInt("vctrlm"), 1);
    EXPECT_EQ(host.prefInt("dftslm") + client.prefInt("dftslm"), 1);

    // The rematch: one asks, the other accepts, both come back to a new battle with no departure told.
    both([] { return false; }, 1);  // the dialog has come in
    host.tap("WinLoseOk");
    client.tap("WinLoseOk");
    both([] { return false; }, 3);  // the end screen comes in
    host.tap("revanche");
    EXPECT_TRUE(both(
        [this] {
            auto s = client.enter();
            return interfaceMulti::Instance->incomingRevengeReceived;
        },
        3));
    client.tap("revanche");
    EXPECT_TRUE(both([this] { return client.activeScene() == "restartintermediate"; }, 3));
    bool departureTold = false;
    EXPECT_TRUE(both(
        [&] {
            departureTold = departureTold || (host.activeScene() == "localMultiGame" && dialogShown(host, true)) ||
                            (client.activeScene() == "localMultiGame" && dialogShown(client, true));
            return host.activeScene() == "localMultiGame" && client.activeScene() == "localMultiGame" &&
                   present(host) && present(client);
        },
        20));
    EXPECT_FALSE(departureTold);
    EXPECT_FALSE(over(host));
}

TEST_F(LanBattleTest, APlayerWhoLeavesIsToldToTheOtherWhoWinsOnce) {
    for (bool hostLeaves : {true, false}) {
        SCOPED_TRACE(hostLeaves ? "the host leaves" : "the client leaves");
        open(false);
        test::Harness& leaver = hostLeaves ? host : client;
        test::Harness& stayer = hostLeaves ? client : host;
        const int computerWins = stayer.prefInt("vctr"), localWins = stayer.prefInt("vctrlm");
        both([] { return false; }, 1);  // the waiting dialog goes
        leaver.tap("boutonRetour");
        ASSERT_TRUE(both([&] { return dialogShown(stayer, true); }, 4));
        EXPECT_FALSE(dialogShown(leaver, true));
        stayer.tap("HasLeftOk");
        both([&] { return dialogShown(stayer, false); }, 2);
        EXPECT_EQ(stayer.prefString("lastWinner"), "Player1");
        EXPECT_EQ(stayer.prefInt("vctrlm"), localWins + 1);
        EXPECT_EQ(stayer.prefInt("vctr"), computerWins);
        both([&] { return leaver.activeScene() == "MainMenu"; }, 3);
        both([&] { return false; }, 0.5);
    }
}

}  // namespace
