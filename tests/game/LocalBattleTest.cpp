// The local-network battle on one device: the scene "localMultiGame" without its network, the
// other device's messages delivered to the receivers as the host's relay would, and this
// device's own messages echoed back the same way.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/AutoPlayer.h"
#include "battle/kwCase.h"
#include "battle/kwUnits.h"
#include "battle/netplateau.h"
#include "platform/core/Random.h"
#include "platform/engine/Engine.h"
#include "records/PersistentManagerScript.h"
#include "scenes/LocalMultiGameScene.h"
#include "support/Harness.h"
#include "ui/dialogs/DialogHasLeft.h"
#include "ui/dialogs/DialogIAplacing.h"
#include "ui/dialogs/DialogWaitingForOpp.h"
#include "ui/dialogs/DialogWinLose.h"
#include "ui/interfaceMulti.h"

namespace {

// Drives battles through one manager, netplateau, by calling the receivers a remote message would
// reach. A test opens the scene, lets the players meet, announces who begins, places both sides
// and then delivers shots; the order matters, because a shot is refused during the placement and a
// first turn is accepted once. The manager's state gives a message its meaning: whose turn it is
// chooses the board a shot lands on, and being host or client chooses the side that "playerOne"
// refers to. The admits... calls only ask whether a message would be accepted, while the receivers
// act on it.
const std::string kOwnUnits = "TANK_1d|RL_1d|VTB_1d|TRUCK_1d|CANNON_1d|VBL_1d";
// The lists run in parallel, split at the bars: the first entries put TANK_1d at R2C3 with
// orientation 0, the fifth put CANNON_1d at R5C7. Both sides can use the same cells because a
// placement names its sender's own board with R and C; the opponent's tank therefore appears here
// at K2Q3.
const std::string kOpponentUnits = "TANK_2d|RL_2d|VTB_2d|TRUCK_2d|CANNON_2d|VBL_2d";
const std::string kCells = "R2C3|R4C3|R6C2|R8C2|R5C7|R9C9";
const std::string kOrientations = "0|0|0|0|0|0";

class LocalBattle : public ::testing::Test {
protected:
    test::Harness h;

    // Loads a new scene at each call, so a test may call it again for a second battle. References
    // taken from an Instance before that belong to the earlier scene, which is why m() reads
    // netplateau::Instance anew each time.
    void open(bool host, bool cards = false) {
        h.chooseMode({.cards = cards, .host = host});
        h.registerScene("LocalFixture", [](engine::Scene&) {
            buildLocalMultiGameScene(LocalMultiGameDefinition::load(), {.network = false});
        });
        // The rematch leads to this scene. An empty one is enough, since the tests look only at
        // the name of the active scene.
        h.registerScene("restartintermediate", [](engine::Scene&) {});
        // A failed ASSERT in a helper returns from the helper alone; the calling test goes on and
        // fails again further down.
        ASSERT_TRUE(h.loadScene("LocalFixture"));
        h.seconds(0.1);
    }

    netplateau& m() { return *netplateau::Instance; }
    kwCase& cell(const std::string& name) { return *m().findCell(name); }

    // Both players are there: the boards are built (and, on the host, the first turn drawn).
    void meet(bool host) {
        // Must be set before the boards are drawn: on the host that step also draws the first
        // turn, on a client the turn stays open until WhoBeginsRec.
        m().isHostLocalPlayer = host;
        m().drawPlateauWhenReady();
        DialogWaitingForOpp::Instance->Close();
        h.seconds(0.1);
    }

    // Restores this device's layout from the three strings, starts, and then takes in the
    // opponent's placement. The admission is asked before the placement is delivered because a
    // second placement is refused. The sender "other" must differ from the own matchId, or the
    // message would count as this device's own coming back.
    void placeBoth() {
        m().dicoUnits = kOwnUnits;
        m().dicoCells = kCells;
        m().dicoOrientation = kOrientations;
        m().recupPos();
        h.seconds(2);
        m().demarrer();
        ASSERT_TRUE(m().localUnitsOK);
        ASSERT_TRUE(m().admitsPlacement(kOpponentUnits, kCells, kOrientations));
        m().OpponentPlacementUnits("other", kOpponentUnits, kCells, kOrientations);
        h.seconds(1);
        // In the other device's turn this one waits for its action.
        ASSERT_NE(m().gameState, gameStateEnum::Position);
    }

    // A battle under way on the client, this device in turn when `mine`.
    void startBattle(bool mine) {
        // The battle is played as a client, where the names in the first-turn message are seen
        // from the host's side: "playerTwo" means this device and becomes playerOne here. The turn
        // is announced before the placement, as it is no longer accepted afterwards.
        open(false);
        meet(false);
        m().WhoBeginsRec(mine ? "playerTwo" : "playerOne");
        placeBoth();
    }

    // An action resolved as the relay delivers it, then the shell's flight.
    void deliver(const std::string& tile, int card = -1) {
        // Goes straight to the receiver without asking admitsAttack first, so a caller who cares
        // about the rules asks separately. The 1.5 seconds cover the flight but end before a miss
        // has handed over the turn.
        m().netAttackCase(tile, card, 0, 0, 0);
        h.seconds(1.5);
    }

    // Occupied (or free) cells of a board, in board order.
    std::vector<std::string> cells(bool opponentBoard, bool occupied) {
        // Returns a copy of the names, so a test can loop over the result while its shots change
        // the cells.
        std::vector<std::string> out;
        for (auto& [name, c] : opponentBoard ? m().cellsListJ2 : m().cellsListJ1)
            if (c->Occupied == occupied) out.push_back(name);
        return out;
    }
    static std::string asSentByOpponent(std::string ownCell) {
        // The shooter sees the target board under the letters K and Q, so a shot at this device's
        // R2C3 travels as K2Q3. The digits stay as they are.
        for (char& c : ownCell) c = c == 'R' ? 'K' : c == 'C' ? 'Q' : c;
        return ownCell;
    }
};

// Seeds whose first draw falls below one half, and at or above it.
std::uint32_t seedDrawing(bool below) {
    // Tries seeds from 1 upwards until the first draw falls on the wanted side. The search has
    // already used up that draw, so the caller must seed again with the result to get it back.
    for (std::uint32_t seed = 1;; ++seed) {
        engine::Random::seed(seed);
        if ((engine::Random::value() < 0.5f) == below) return seed;
    }
}

TEST_F(LocalBattle, TheHostDrawsWhoBeginsAndTheClientTakesTheOtherSide) {
    open(true);
    EXPECT_TRUE(DialogWaitingForOpp::Instance->isVisible());
    // Seeded after the scene is open and just before the meeting, so that draws made while loading
    // cannot shift the one that decides the turn. A draw below 0.5 lets the host begin.
    engine::Random::seed(seedDrawing(true));
    meet(true);
    EXPECT_EQ(m().playerTurn, playerTurnEnum::playerOne);
    m().WhoBeginsRec("playerOne");  // the host's own message comes back: nothing changes
    EXPECT_EQ(m().playerTurn, playerTurnEnum::playerOne);
    EXPECT_FALSE(m().admitsFirstTurn("playerOne"));  // once only

    // A new scene is needed for the other outcome, since a manager accepts only one first turn.
    open(true);
    engine::Random::seed(seedDrawing(false));
    meet(true);
    EXPECT_EQ(m().playerTurn, playerTurnEnum::playerTwo);

    // The client swaps the sides: "playerOne" from the host is the opponent here, hence playerTwo,
    // and the reverse.
    for (const auto& [sent, expected] :
         {std::pair{"playerOne", playerTurnEnum::playerTwo}, std::pair{"playerTwo", playerTurnEnum::playerOne}}) {
        open(false);
        meet(false);
        ASSERT_TRUE(m().admitsFirstTurn(sent));
        m().WhoBeginsRec(sent);
        EXPECT_EQ(m().playerTurn, expected) << sent;
    }
}

TEST_F(LocalBattle, TheOpponentsShotLandsOnTheOwnBoardAndTheOwnOnTheOpponents) {
    startBattle(false);
    // The same tile name is delivered in both halves and only the turn differs. In the opponent's
    // turn K3Q5 is turned into R3C5 on the own board; in this device's turn it stays K3Q5 on the
    // opponent's. The negative checks make sure that the twin cell was left alone.
    ASSERT_TRUE(m().admitsAttack(false, "K3Q5", -1));
    deliver("K3Q5");
    EXPECT_TRUE(cell("R3C5").Attacked);
    EXPECT_FALSE(cell("K3Q5").Attacked);

    startBattle(true);
    deliver("K3Q5");
    EXPECT_TRUE(cell("K3Q5").Attacked);
    EXPECT_FALSE(cell("R3C5").Attacked);
}

TEST_F(LocalBattle, AHitKeepsTheTurnAndAMissPassesIt) {
    startBattle(true);
    // The first occupied cell gives a certain hit. The three seconds after it are long enough for
    // a turn change, so a turn that still stands was really kept.
    deliver(cells(true, true).front());
    h.seconds(3);
    EXPECT_EQ(m().playerTurn, playerTurnEnum::playerOne);
    EXPECT_EQ(m().gameState, gameStateEnum::Playing);

    deliver(cells(true, false).front());
    h.seconds(3);
    EXPECT_EQ(m().playerTurn, playerTurnEnum::playerTwo);
    // The other device's turn: this one waits for its action and cannot fire.
    EXPECT_EQ(m().gameState, gameStateEnum::Waiting);
    EXPECT_FALSE(m().admitsAttack(true, "K1Q1", -1));
}

TEST_F(LocalBattle, ASecondActionWaitsUntilTheFirstShellHasExploded) {
    startBattle(true);
    // Both targets are occupied on purpose: the first hit keeps the turn, so the held-back second
    // shot still belongs to this device and lands on the same board.
    const std::vector<std::string> targets = cells(true, true);
    m().netAttackCase(targets[0], -1, 0, 0, 0);
    m().netAttackCase(targets[1], -1, 0, 0, 0);
    // One frame is enough for the first shot to mark its cell, but far too short for its shell to
    // land, so the second must still be waiting.
    h.frame();
    EXPECT_TRUE(cell(targets[0]).Attacked);
    EXPECT_FALSE(cell(targets[1]).Attacked);
    ASSERT_TRUE(h.runUntil([&] { return cell(targets[1]).Attacked; }, 5));
    EXPECT_TRUE(cell(targets[0]).Attacked);
}

TEST_F(LocalBattle, DestroyingEveryUnitEndsTheBattleOnBothSides) {
    startBattle(true);
    // Since each shot hits, the turn never passes and the whole fleet can be shot down in one run
    // without any answer from the opponent.
    for (const std::string& target : cells(true, true)) deliver(target);
    h.seconds(3);
    EXPECT_EQ(m().gameState, gameStateEnum::GameOver);
    EXPECT_EQ(m().nbrDestroyedUnit, 6);
    EXPECT_EQ(h.prefString("lastWinner"), "Player1");
    EXPECT_EQ(h.prefInt("vctrlm"), 1);
    EXPECT_TRUE(DialogWinLose::Instance->isVisible());

    // The other device of the same battle: its units fell to this device's shots.
    startBattle(false);
    // The own occupied cells are read under their R and C names and must be renamed, because the
    // opponent's shots arrive with K and Q.
    for (const std::string& own : cells(false, true)) deliver(asSentByOpponent(own));
    h.seconds(3);
    EXPECT_EQ(m().gameState, gameStateEnum::GameOver);
    EXPECT_EQ(m().OpponentNbrDestroyedUnit, 6);
    EXPECT_EQ(h.prefString("lastWinner"), "oppoPlayer");
    EXPECT_EQ(h.prefInt("dftslm"), 1);
    // The defeat goes into dftslm, the local battles' own count; vctr, which a win against the
    // computer raises, stays untouched.
    EXPECT_EQ(h.prefInt("vctr"), 0);
}

TEST_F(LocalBattle, TheOpponentLeavingWinsTheBattleOnceInTheLocalStatisticOnly) {
    startBattle(true);
    // Starts from 4 rather than 0, so that an unchanged value can be told from one that was reset
    // or never written.
    h.prefs().setInt("vctr", 4);
    m().oppHasLeft();
    h.seconds(0.5);
    ASSERT_TRUE(DialogHasLeft::Instance->isVisible());
    EXPECT_FALSE(m().boutonRetour->activeSelf());
    h.tap("HasLeftOk");
    h.seconds(1);
    EXPECT_FALSE(DialogHasLeft::Instance->isVisible());
    EXPECT_EQ(m().gameState, gameStateEnum::GameOver);
    EXPECT_EQ(h.prefString("lastWinner"), "Player1");
    EXPECT_EQ(h.prefInt("vctrlm"), 1);
    EXPECT_EQ(h.prefInt("vctr"), 4);
    EXPECT_TRUE(DialogWinLose::Instance->isVisible());

    // Closing once more after the end changes nothing.
    DialogHasLeft::Instance->Show();
    DialogHasLeft::Instance->Close();
    h.seconds(1);
    EXPECT_EQ(h.prefInt("vctrlm"), 1);
}

TEST_F(LocalBattle, ADepartureDuringThePlacementLeavesTheResultInSight) {
    open(false);
    meet(false);
    m().dicoUnits = kOwnUnits;
    m().dicoCells = kCells;
    m().dicoOrientation = kOrientations;
    m().recupPos();
    h.seconds(2);
    // The own units stand but no placement has come from the opponent, so the placing dialog stays
    // open. The departure has to close it, or it would remain together with the result.
    m().demarrer();
    h.seconds(1);
    ASSERT_TRUE(DialogIAplacing::Instance->isVisible());
    m().oppHasLeft();
    h.tap("HasLeftOk");
    h.seconds(1);
    EXPECT_FALSE(DialogIAplacing::Instance->isVisible());
    EXPECT_TRUE(DialogWinLose::Instance->isVisible());
    EXPECT_EQ(h.prefInt("vctrlm"), 1);
}

TEST_F(LocalBattle, ADepartureAfterTheEndAddsNoWin) {
    startBattle(true);
    for (const std::string& target : cells(true, true)) deliver(target);
    h.seconds(3);
    // The win was already counted when the last unit fell. The departure that follows takes the
    // same closing path as in a running battle and must leave the count at 1.
    m().oppHasLeft();
    DialogHasLeft::Instance->Close();
    h.seconds(1);
    EXPECT_EQ(h.prefInt("vctrlm"), 1);
}

TEST_F(LocalBattle, LeavingMarksThePlayersOwnDepartureAndGoesHome) {
    startBattle(true);
    h.registerScene("MainMenu", [](engine::Scene&) {});
    // Set beforehand so that the check below shows retrouMenu clearing it; otherwise the menu
    // would be reached with a rematch still marked.
    PersistentManagerScript::get().isRevenge = true;
    m().retrouMenu();
    EXPECT_TRUE(m().thisPlayerInitQuit);
    EXPECT_FALSE(PersistentManagerScript::get().isRevenge);
    ASSERT_TRUE(h.runUntil([&] { return h.activeScene() == "MainMenu"; }, 3));
}

TEST_F(LocalBattle, ThePlayerCanLeaveWhileWaitingForTheOpponent) {
    // No meeting follows, so the waiting dialog is still open and its back button can be tapped.
    open(false);
    h.registerScene("MainMenu", [](engine::Scene&) {});
    h.tap("waitingBack");
    EXPECT_TRUE(m().thisPlayerInitQuit);
    ASSERT_TRUE(h.runUntil([&] { return h.activeScene() == "MainMenu"; }, 3));
}

TEST_F(LocalBattle, TheRematchIsAskedByOneAndAcceptedByTheOther) {
    startBattle(true);
    for (const std::string& target : cells(true, true)) deliver(target);
    h.seconds(3);
    h.tap("WinLoseOk");
    h.seconds(3);
    interfaceMulti& rematch = *interfaceMulti::Instance;
    h.tap("revanche");  // the end screen's button asks first
    EXPECT_TRUE(rematch.revengeCaller);
    EXPECT_TRUE(PersistentManagerScript::get().isRevenge);
    // The same call has two effects depending on revengeCaller. The device that asked sees the
    // answer panel and loses its button; the one that did not ask keeps the button, with which it
    // can accept.
    rematch.callForRevenge();  // the request comes back to the asking device too
    EXPECT_TRUE(rematch.incomingRevengeReceived);
    EXPECT_TRUE(rematch.revengeAnswer->activeSelf());
    EXPECT_FALSE(rematch.revengeBT->activeSelf());

    startBattle(true);
    interfaceMulti& other = *interfaceMulti::Instance;
    // The persistent manager lives outside the scene and may still hold the mark from the first
    // half. Clearing it shows that the incoming request sets it.
    PersistentManagerScript::get().isRevenge = false;
    other.callForRevenge();  // the other device's request
    EXPECT_TRUE(other.revengeBT->activeSelf());
    EXPECT_TRUE(PersistentManagerScript::get().isRevenge);
    other.loadRevenge();  // the acceptance, on both devices
    ASSERT_TRUE(h.runUntil([&] { return h.activeScene() == "restartintermediate"; }, 3));
}

struct RefusedPlacement {
    const char* why;
    std::string units, cells, orientations;
};

TEST_F(LocalBattle, APlacementThatBreaksTheRulesIsRefused) {
    open(false);
    meet(false);
    // Apart from the empty one, the entries start from the valid placement and spoil one thing.
    // The corner R9C9 is fine for VBL_2d in the valid lists but refused for CANNON_2d, which does
    // not fit there; "R2C3|R2C3" puts the tank and RL_2d on the same cell.
    const std::vector<RefusedPlacement> refused = {
        {"lists of different lengths", kOpponentUnits, "R2C3|R4C3", kOrientations},
        {"one of this device's own units", "TANK_1d|RL_2d|VTB_2d|TRUCK_2d|CANNON_2d|VBL_2d", kCells, kOrientations},
        {"a unit twice", "TANK_2d|TANK_2d|VTB_2d|TRUCK_2d|CANNON_2d|VBL_2d", kCells, kOrientations},
        {"a unit missing", "TANK_2d|RL_2d|VTB_2d|TRUCK_2d|CANNON_2d", "R2C3|R4C3|R6C2|R8C2|R5C7", "0|0|0|0|0"},
        {"a cell off the board", kOpponentUnits, "R2C3|R4C3|R6C2|R8C2|R5C7|R10C9", kOrientations},
        {"the opponent's letters", kOpponentUnits, "K2Q3|R4C3|R6C2|R8C2|R5C7|R9C9", kOrientations},
        {"an orientation other than 0 or 1", kOpponentUnits, kCells, "0|0|0|0|0|2"},
        {"overlapping units", kOpponentUnits, "R2C3|R2C3|R6C2|R8C2|R5C7|R9C9", kOrientations},
        {"a unit leaving the board", kOpponentUnits, "R2C3|R4C3|R6C2|R8C2|R9C9|R1C1", kOrientations},
        {"nothing at all", "", "", ""},
    };
    for (const RefusedPlacement& c : refused)
        EXPECT_FALSE(m().admitsPlacement(c.units, c.cells, c.orientations)) << c.why;
    // The refused placements must have left nothing behind: the valid one is still admitted after
    // them.
    EXPECT_TRUE(m().admitsPlacement(kOpponentUnits, kCells, kOrientations));
    m().OpponentPlacementUnits("other", kOpponentUnits, kCells, kOrientations);
    EXPECT_FALSE(m().admitsPlacement(kOpponentUnits, kCells, kOrientations)) << "a second placement";
    // The own placement coming back through the host is recognised by its identifier.
    m().OpponentPlacementUnits(m().matchId, kOpponentUnits, "R1C1|R1C2|R1C3|R1C4|R1C5|R1C6", kOrientations);
    EXPECT_TRUE(cell("K2Q3").Occupied);
}

struct RefusedShot {
    const char* why;
    bool fromThisDevice;
    std::string tile;
    int card;
};

TEST_F(LocalBattle, AShotThatBreaksTheRulesIsRefused) {
    open(false, true);
    meet(false);
    m().WhoBeginsRec("playerOne");  // the opponent begins
    EXPECT_FALSE(m().admitsAttack(false, "K1Q1", -1)) << "during the placement";
    EXPECT_FALSE(m().admitsFirstTurn("playerTwo")) << "a second first turn";
    m().SetOpponent("other", "Rival", 1);  // one card for the opponent
    placeBoth();
    EXPECT_FALSE(m().admitsFirstTurn("playerOne")) << "after the start";
    // The opponent is in turn here, so the first entry fails on the turn and the others on the
    // tile or the card. Rows and columns run from 1 to 9, and a card from -1, a plain shot, up to
    // 15.
    const std::vector<RefusedShot> refused = {
        {"this device out of turn", true, "K1Q1", -1},
        {"the cell named as on this device", false, "R1C1", -1},
        {"row 0", false, "K0Q1", -1},
        {"column 10", false, "K1Q10", -1},
        {"no cell name", false, "", -1},
        {"a card below -1", false, "K1Q1", -2},
        {"a card above 15", false, "K1Q1", 16},
    };
    for (const RefusedShot& c : refused) EXPECT_FALSE(m().admitsAttack(c.fromThisDevice, c.tile, c.card)) << c.why;
    // Asking spends nothing: the single card is still there for the shot delivered next.
    EXPECT_TRUE(m().admitsAttack(false, "K9Q9", 3));
    deliver("K5Q5", 3);  // its one card, a reveal; the turn has not passed yet
    // Without this check the refusal below could come from a turn that had already passed rather
    // than from the empty hand. The plain shot admitted afterwards confirms that only the card was
    // the obstacle.
    ASSERT_EQ(m().playerTurn, playerTurnEnum::playerTwo);
    EXPECT_FALSE(m().admitsAttack(false, "K9Q9", 1)) << "no card left";
    EXPECT_TRUE(m().admitsAttack(false, "K9Q9", -1));

    m().setState(gameStateEnum::GameOver);
    EXPECT_FALSE(m().admitsAttack(false, "K9Q9", -1)) << "after the end";
}

TEST_F(LocalBattle, OwnCardsMustBeInTheHand) {
    h.prefs().setInt("rkcoef", 2);
    open(false, true);
    meet(false);
    m().WhoBeginsRec("playerTwo");
    placeBoth();
    EXPECT_FALSE(m().admitsAttack(true, "K1Q1", 5)) << "not selected";
    // Selecting the card is what makes it playable; the same question was refused just before.
    m().playCardJ1(5);
    EXPECT_TRUE(m().admitsAttack(true, "K1Q1", 5));
    EXPECT_FALSE(m().admitsAttack(false, "K1Q1", -1)) << "the other device out of turn";
}

TEST_F(LocalBattle, TheWaitingDialogOffersAJoinerToTypeTheHostAfterThreeSeconds) {
    open(false);
    DialogWaitingForOpp& waiting = *DialogWaitingForOpp::Instance;
    ASSERT_TRUE(waiting.isVisible());
    // With the 0.1 seconds spent in open this makes 2.6, still short of three; one second more
    // makes 3.6, and the panel must be there.
    h.seconds(2.5);
    EXPECT_FALSE(waiting.joinPanel->activeSelf());
    h.seconds(1);
    ASSERT_TRUE(waiting.joinPanel->activeSelf());
    EXPECT_FALSE(waiting.hostAddresses->gameObject().activeSelf());
    waiting.addressField->setText("192.168.1.20:47778");
    h.tap("joinButton");  // no network here: the address cannot be joined
    EXPECT_EQ(waiting.joinRefusal->text, "Type an address like 192.168.1.20 or 192.168.1.20:47778");

    // Closing hides the box with a delay. Showing it again after 0.2 seconds must cancel that
    // pending step, or the box would vanish while in use; the last closing shows that it does go
    // when nothing interrupts it.
    waiting.Close();
    h.seconds(0.2);
    waiting.Show();  // shown again before the box went: it stays
    h.seconds(1);
    EXPECT_TRUE(waiting.DialogBox->activeSelf());
    waiting.Close();
    h.seconds(1);
    EXPECT_FALSE(waiting.DialogBox->activeSelf());
}

TEST_F(LocalBattle, TheWaitingDialogShowsTheHostWhereToJoinIt) {
    open(true);
    DialogWaitingForOpp& waiting = *DialogWaitingForOpp::Instance;
    // Longer than the three seconds after which a joiner would get the panel, so its absence here
    // is due to being the host.
    h.seconds(4);
    EXPECT_FALSE(waiting.joinPanel->activeSelf());
    ASSERT_TRUE(waiting.hostAddresses->gameObject().activeSelf());
    // Only the beginning is compared, since the rest depends on the machine running the test.
    EXPECT_EQ(waiting.hostAddresses->text.rfind("The other player can join at:", 0), 0u);
}

TEST_F(LocalBattle, AnOpponentsCardThatMeetsADefenceIsSpentAllTheSame) {
    h.prefs().setInt("rkcoef", 2);
    open(false, true);
    meet(false);
    m().WhoBeginsRec("playerTwo");  // this device begins
    // Two cards, so that one is left after the first is played. The refusal at the end then comes
    // from playing card 12 again, not from an empty hand.
    m().SetOpponent("other", "Rival", 2);
    placeBoth();
    m().playCardJ1(14);
    // A free cell is chosen so that the shot misses and the turn goes to the opponent, whose card
    // can then meet the defence.
    deliver(cells(true, false).front(), 14);  // a defence, armed for the opponent's turn
    ASSERT_TRUE(h.runUntil([&] { return m().playerTurn == playerTurnEnum::playerTwo; }, 5));
    h.seconds(1);
    ASSERT_TRUE(m().admitsAttack(false, "K5Q5", 12));
    deliver("K5Q5", 12);
    EXPECT_FALSE(m().admitsAttack(false, "K6Q6", 12)) << "a card played once";
}

TEST_F(LocalBattle, TheAutoPlayerPlacesOnceTheOpponentHasComeAndFiresInItsTurn) {
    open(false);
    // Added by hand to the open scene. It must hold back until the boards exist, which is why
    // three seconds pass before the meeting.
    engine::createGameObject("AutoPlayer").addComponent<AutoPlayer>();
    h.seconds(3);
    EXPECT_FALSE(m().localUnitsOK) << "no boards before the opponent comes";
    meet(false);
    m().WhoBeginsRec("playerTwo");
    ASSERT_TRUE(h.runUntil([&] { return m().localUnitsOK; }, 5));
    m().OpponentPlacementUnits("other", kOpponentUnits, kCells, kOrientations);
    // Without a network its shot goes nowhere; the draw for it shows that it was fired.
    ASSERT_TRUE(h.runUntil([&] { return m().CardAttackRndm1 != -1; }, 10));
}

TEST_F(LocalBattle, TheMatchIdIsBase64WithoutPaddingOrPlus) {
    open(false);
    const std::string first = m().matchId;
    // The length may vary from 20 to 22, so only the bounds are checked; find_first_of looks for
    // either of the two characters. The identifier must differ between openings because a
    // placement that carries the own one is taken for an echo.
    EXPECT_GE(first.size(), 20u);
    EXPECT_LE(first.size(), 22u);
    EXPECT_EQ(first.find_first_of("=+"), std::string::npos);
    open(false);
    EXPECT_NE(m().matchId, first);
}

}  // namespace
