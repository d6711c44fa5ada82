// Two games play online battles against each other through a real kwrooms node on loopback.
#include <gtest/gtest.h>

#include <string>

#include "game/OnlineFixture.h"
#include "platform/ui/Text.h"
#include "ui/interfaceMulti.h"

namespace {

using online_pair::boardSeen;
using OnlineBattleTest = online_pair::OnlineFixture;

TEST_F(OnlineBattleTest, AWholeBattleWithCardsEndsEqualCreditedOnlineAndReplaysOnBoth) {
    openBattle(true);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(battle(first).isHostLocalPlayer);
    EXPECT_FALSE(battle(second).isHostLocalPlayer);
    const int firstMp = mp(first), secondMp = mp(second);
    autoplay(first);
    autoplay(second);
    int comparisons = 0;
    ASSERT_TRUE(both(
        [&] {
            // The receiving device is one action behind for a moment; a lasting difference
            // fails below as a battle that does not end equal.
            if (idle(first) && idle(second) &&
                boardSeen(battle(first).cellsListJ1, false) == boardSeen(battle(second).cellsListJ2, true))
                ++comparisons;
            return over(first) && over(second);
        },
        900))
        << "the battle did not end";
    EXPECT_GT(comparisons, 20);
    EXPECT_EQ(boardSeen(battle(first).cellsListJ1, false), boardSeen(battle(second).cellsListJ2, true));
    EXPECT_EQ(boardSeen(battle(second).cellsListJ1, false), boardSeen(battle(first).cellsListJ2, true));
    EXPECT_EQ(battle(first).nbrDestroyedUnit, battle(second).OpponentNbrDestroyedUnit);
    EXPECT_EQ(battle(second).nbrDestroyedUnit, battle(first).OpponentNbrDestroyedUnit);
    EXPECT_LT(battle(first).currentCardsLeft + battle(second).currentCardsLeft, 10) << "no card was played";
    // Each action resolved once on each side: the sender's own copy never comes back to it.
    EXPECT_EQ(actionsOf(first, playerTurnEnum::playerOne), actionsOf(second, playerTurnEnum::playerTwo));
    EXPECT_EQ(actionsOf(second, playerTurnEnum::playerOne), actionsOf(first, playerTurnEnum::playerTwo));
    EXPECT_EQ(mp(first), firstMp - 1);
    EXPECT_EQ(mp(second), secondMp - 1);
    both([this] { return dialogShown(first, false) && dialogShown(second, false); }, 5);
    EXPECT_NE(first.prefString("lastWinner"), second.prefString("lastWinner"));
    EXPECT_EQ(first.prefInt("vctrom") + second.prefInt("vctrom"), 1);
    EXPECT_EQ(first.prefInt("dftsom") + second.prefInt("dftsom"), 1);
    EXPECT_EQ(first.prefInt("vctrlm") + second.prefInt("vctrlm"), 0);
    EXPECT_EQ(first.prefInt("kwHQbEG", -1) + second.prefInt("kwHQbEG", -1), 0);

    // The rematch: one asks, the other accepts, and both reload the battle in their room.
    both([] { return false; }, 1);
    first.tap("WinLoseOk");
    second.tap("WinLoseOk");
    both([] { return false; }, 3);
    second.tap("revanche");
    ASSERT_TRUE(both(
        [this] {
            auto s = first.enter();
            return interfaceMulti::Instance->incomingRevengeReceived;
        },
        3));
    const std::string before = battle(first).matchId;
    first.tap("revanche");
    bool departureTold = false;
    EXPECT_TRUE(both(
        [&] {
            departureTold = departureTold || dialogShown(first, true) || dialogShown(second, true);
            return first.activeScene() == "onlineMultiGame" && battle(first).matchId != before && drawn(first) &&
                   drawn(second) && battle(first).playerTurn != battle(second).playerTurn;
        },
        10));
    both([] { return false; }, 2);
    EXPECT_FALSE(departureTold || dialogShown(first, true) || dialogShown(second, true));
    EXPECT_TRUE(inRoomOf(first, 2));
    EXPECT_FALSE(over(first) || over(second));
}

// The second player comes into the room only after the master has drawn and sent the first turn.
TEST_F(OnlineBattleTest, ADeviceThatComesLateStillLearnsWhoBegins) {
    prepare(first, false);
    prepare(second, false);
    openRoom();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(both([this] { return inRoomOf(first, 1); }, 10));
    load(first);
    both([] { return false; }, 3);
    ASSERT_TRUE(drawn(first));
    joinRoom();
    ASSERT_FALSE(HasFatalFailure());
    load(second);
    EXPECT_TRUE(both(
        [this] {
            // A first turn not received yet would still be admitted.
            return drawn(second) && !battle(second).admitsFirstTurn("playerOne");
        },
        5));
    EXPECT_NE(battle(first).playerTurn, battle(second).playerTurn);
}

// The opponent leaves before or after this player pressed start: told either way, a win only
// when this player's battle had begun.
TEST_F(OnlineBattleTest, ADepartureIsToldAndWonOnlyOnceTheBattleStarted) {
    for (const bool started : {false, true}) {
        SCOPED_TRACE(started ? "after the start" : "during the placement");
        openBattle(false);
        ASSERT_FALSE(HasFatalFailure());
        if (started) {
            placeAndStart({&first, &second});
            ASSERT_TRUE(bothPlaying());
        }
        second.tap("boutonRetour");
        both([] { return false; }, 0.5);
        if (started) second.tap("QuitYes");  // a started battle asks first
        ASSERT_TRUE(both([this] { return dialogShown(first, true); }, 4));
        EXPECT_FALSE(dialogShown(second, true));
        first.tap("HasLeftOk");
        both([this] { return first.activeScene() == "MainMenu" || dialogShown(first, false); }, 3);
        EXPECT_EQ(dialogShown(first, false), started);
        EXPECT_EQ(first.prefInt("vctrom"), started ? 1 : 0);
        EXPECT_EQ(first.prefString("lastWinner") == "Player1", started);
        ASSERT_TRUE(both([this] { return first.activeScene() == "MainMenu" || dialogShown(first, false); }, 3));
        both([this] { return second.activeScene() == "MainMenu"; }, 3);
        EXPECT_EQ(second.activeScene(), "MainMenu");
        EXPECT_FALSE(inRoomOf(second, 1) || inRoomOf(second, 2));
    }
}

// Quitting a started battle shows its cost; confirmed, the flag stays up and the home screen
// charges it.
TEST_F(OnlineBattleTest, QuittingAStartedBattleLeavesItsPenaltyToTheNextStart) {
    openBattle(false);
    ASSERT_FALSE(HasFatalFailure());
    {
        auto scope = first.enter();
        scoreManager::Instance->AddExper(500);
    }
    placeAndStart({&first, &second});
    ASSERT_TRUE(bothPlaying());
    EXPECT_EQ(first.prefInt("kwHQbEG"), 1);
    EXPECT_EQ(first.prefInt("kwHQbEGLvl"), 55);
    first.tap("boutonRetour");
    both([] { return false; }, 0.5);
    const int cost = std::stoi(first.component<engine::Text>("xpLoseAmount")->text);
    EXPECT_GT(cost, 0);
    const int experience = [this] {
        auto scope = first.enter();
        return scoreManager::Instance->Exper();
    }();
    first.tap("QuitYes");
    both([] { return false; }, 0.5);
    EXPECT_EQ(first.prefInt("kwHQbEG"), 1) << "the penalty is pending";
    ASSERT_TRUE(both([this] { return first.activeScene() == "MainMenu"; }, 5));
    both([] { return false; }, 3);
    auto scope = first.enter();
    EXPECT_EQ(scoreManager::Instance->Exper(), experience - cost);
    EXPECT_EQ(first.prefInt("kwHQbEG"), 0);
}

// An opponent in the room that never pings: accepted by the checks at 3, 14, 25 and 36 s, gone
// at the one of 47 s.
TEST_F(OnlineBattleTest, AnOpponentThatNeverPingsIsDeclaredGoneAt47Seconds) {
    prepare(first, false);
    meet();
    ASSERT_FALSE(HasFatalFailure());
    load(first);
    ASSERT_TRUE(both([this] { return sceneTime(first) > 46.5f; }, 50));
    EXPECT_FALSE(dialogShown(first, true));
    ASSERT_TRUE(both([this] { return sceneTime(first) > 47.5f; }, 2));
    EXPECT_TRUE(dialogShown(first, true));
    first.tap("HasLeftOk");
    EXPECT_TRUE(both([this] { return first.activeScene() == "MainMenu"; }, 5)) << "no battle was started: no win";
    EXPECT_EQ(first.prefInt("vctrom"), 0);
}

// What a hostile opponent sends: a shot before the battle changes nothing; a placement that
// breaks the rules ends the battle with it.
TEST_F(OnlineBattleTest, CallsTheBattleCannotUseAreRefused) {
    prepare(first, false);
    meet();
    ASSERT_FALSE(HasFatalFailure());
    load(first);
    ASSERT_TRUE(both([this] { return drawn(first); }, 3));
    {
        auto scope = second.enter();
        engine::RoomService::current().sendCall(
            3, "RpcSendAttackCell", engine::RoomCallTarget::Others,
            {std::string("K1Q1"), std::int32_t{-1}, std::int32_t{0}, std::int32_t{0}, std::int32_t{0}});
    }
    both([] { return false; }, 1);
    EXPECT_FALSE(battle(first).findCell("R1C1")->Attacked);
    EXPECT_FALSE(dialogShown(first, true));
    {
        auto scope = second.enter();
        engine::RoomService::current().sendCall(
            3, "RpcSendUnitPlacement", engine::RoomCallTarget::Others,
            {std::string("someMatch"), std::string("TANK_2d"), std::string("R1C1"), std::string("0")});
    }
    EXPECT_TRUE(both([this] { return dialogShown(first, true) && !inRoomOf(first, 2); }, 3));
    EXPECT_FALSE(battle(first).remoteUnitsOK);
}

}  // namespace
