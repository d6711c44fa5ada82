// Two games on one machine play local-network battles against each other: two engines in this
// process, each with its own real sockets on loopback, discovery broadcasting to 127.255.255.255.
#include <gtest/gtest.h>

#include <string>

#include "game/LanBattleFixture.h"
#include "network/MatchController.h"
#include "platform/net/LanSession.h"
#include "support/Harness.h"
#include "ui/interfaceMulti.h"

namespace {

using lan_pair::boardSeen;
using LanBattleTest = lan_pair::LanBattleFixture;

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
    EXPECT_LT(battle(host).currentCardsLeft + battle(client).currentCardsLeft, 10) << "no card was played";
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
