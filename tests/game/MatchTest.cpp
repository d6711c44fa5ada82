// The match against the computer: the sides of each level, the computer's random placement,
// the rules of a plain shot, the taps a cell refuses, and the end of the match.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "battle/IaPlayer.h"
#include "game/BattleFixture.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Image.h"
#include "ui/dialogs/DialogIAplacing.h"
#include "ui/dialogs/DialogQuitGame.h"
#include "ui/dialogs/DialogWinLose.h"

namespace {

using battle_fixture::BattleTest;

// Plays the battle against the computer through the plateau manager, mostly with real taps on
// cells. A test restores a saved layout, starts, and waits until the computer has placed its units
// and the camera has reached the second board; only then does a tap fire. A shot occupies
// CaseAttaquee until its shell has landed, and its result decides whether the same side fires
// again or the turn passes. Some tests set the turn or the state by hand to reach a situation
// without playing up to it.
const char* const kUnits = "TANK_1d|RL_1d|VTB_1d|TRUCK_1d|CANNON_1d|VBL_1d";
const char* const kCells = "R2C2|R2C6|R5C1|R9C3|R6C7|R8C9";
const char* const kOrientations = "1|0|1|0|1|0";

class Match : public BattleTest {
protected:
    // Player one's saved layout restored, the battle started, the camera over the second board.
    void startBattle(int level, battle_fixture::Options options = {}) {
        // The saved layout is restored before the start because demarrer refuses while units are
        // still parked. Up to 20 seconds are allowed for the computer's placement and the camera's
        // move.
        open(level, options);
        saveLayout(kUnits, kCells, kOrientations);
        restore();
        manager().demarrer();
        ASSERT_TRUE(h.runUntil([&] { return readyToFire(); }, 20)) << "the battle did not start";
    }
    bool readyToFire() {
        // The four conditions under which a cell accepts player one's shot: the battle runs, it is
        // their turn, the camera has made at least 13 steps, and no shell is in the air.
        const plateau& m = manager();
        return m.gameState == gameStateEnum::Playing && m.playerTurn == playerTurnEnum::playerOne &&
               m.movingCamIncremt > 12 && m.CaseAttaquee.empty();
    }

    std::vector<std::string> cellsOfEnemy(const std::string& unitName) {
        const kwUnits& u = unit(unitName);
        std::vector<std::string> out;
        // stableCells has slots that a smaller unit leaves empty; they are skipped, so a tank
        // yields exactly its 3 cells.
        for (const std::string* c : u.stableCells())
            if (!c->empty()) out.push_back(*c);
        return out;
    }
    // Picks the first cell that is neither held by a unit nor fired at yet, a certain miss. The
    // result is an empty string when there is none.
    std::string emptyEnemyCell() {
        for (auto& [name, c] : manager().cellsListJ2)
            if (!c->Occupied && !c->Attacked) return name;
        return "";
    }
    void tapCell(const std::string& name) { h.tapAt(cell(name).transform().position()); }
    // A tap, then the shell's flight until the cell is released.
    void fireAt(const std::string& name) {
        // After a tap that fires nothing CaseAttaquee is already empty and the wait ends at once,
        // so a caller has to check the effect on the cell itself.
        tapCell(name);
        ASSERT_TRUE(h.runUntil([&] { return manager().CaseAttaquee.empty(); }, 3)) << "the shell never landed";
    }
};

TEST(MatchLevels, EachLevelSetsTheSidesAndTheInsignia) {
    struct Case {
        int level;
        std::size_t units;
        const char* computerInsignia;
    };
    // Levels 0 and 1 are played with 5 units a side, level 2 with 6. The computer's insignia
    // depends on the level, while the player's follows rkcoef: 4 gives rank_4 at each level.
    const Case cases[] = {{0, 5, "rank_0"}, {1, 5, "rank_3"}, {2, 6, "rank_5"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        // A harness of its own for each level, so that preferences and scene start afresh.
        test::Harness other;
        other.prefs().setInt("rkcoef", 4);
        other.prefs().setInt("kwHQbEG", 1);  // left over from an abandoned match
        ASSERT_TRUE(battle_fixture::open(other, c.level));
        const plateau& m = *plateau::Instance;
        EXPECT_EQ(m.gameUnitsList.size(), c.units);
        EXPECT_EQ(m.AiGameUnitsList.size(), c.units);
        EXPECT_EQ(m.totalP1UnitsLeft, static_cast<int>(c.units));
        EXPECT_EQ(m.totalP2UnitsLeft, static_cast<int>(c.units));
        // Compared in both directions: the sixth unit and its icon must exist at level 2 and be
        // absent from the smaller levels.
        EXPECT_EQ(other.find("VBL_1d") != nullptr, c.units == 6);
        EXPECT_EQ(other.find("VBL_2d") != nullptr, c.units == 6);
        EXPECT_EQ(other.find("uneCase") != nullptr, c.units == 6);
        EXPECT_EQ(other.find("uneCaseJ1") != nullptr, c.units == 6);
        EXPECT_EQ(m.player1Img->getComponent<engine::Image>()->sprite.name, "rank_4");
        EXPECT_EQ(m.player2Img->getComponent<engine::Image>()->sprite.name, c.computerInsignia);
        // The fallback of -1 tells a key that was written back to 0 from one that is missing.
        EXPECT_EQ(other.prefInt("kwHQbEG", -1), 0);
        EXPECT_EQ(m.gameState, gameStateEnum::Position);
        EXPECT_EQ(m.oppoPlayerType, oppoPlayerTypeEnum::machine);
    }
}

TEST_F(Match, StartingPlacesTheComputersUnitsAtRandomAndHidesThem) {
    open(2);
    saveLayout(kUnits, kCells, kOrientations);
    restore();
    manager().demarrer();
    EXPECT_TRUE(DialogIAplacing::Instance->isVisible());
    // The start marks a match as under way and notes its level; the mark returns to 0 when the
    // match ends or when a new battle scene opens.
    EXPECT_EQ(h.prefInt("kwHQbEG"), 1);
    EXPECT_EQ(h.prefInt("kwHQbEGLvl"), 2);
    EXPECT_FALSE(manager().boutonStart->activeSelf());
    EXPECT_FALSE(manager().boutonSave->activeSelf());
    EXPECT_FALSE(manager().boutonRecup->activeSelf());
    ASSERT_TRUE(h.runUntil([&] { return manager().gameState == gameStateEnum::Playing; }, 20));
    EXPECT_FALSE(DialogIAplacing::Instance->isVisible());
    EXPECT_EQ(manager().playerTurn, playerTurnEnum::playerOne);
    EXPECT_EQ(manager().targetPosition, (engine::Vec3{21, 12, -10}));

    // Two counts reveal an overlap: covered adds up the cells of each unit, taken keeps different
    // names only. If two units shared one cell, covered would be 16 and taken 15.
    std::set<std::string> taken;
    std::size_t covered = 0;
    for (const auto& object : manager().AiGameUnitsList) {
        SCOPED_TRACE(object->name());
        const kwUnits& u = *object->getComponent<kwUnits>();
        EXPECT_TRUE(u.positioned);
        const kwCase& anchor = cell(u.unitCasePostionStable);
        EXPECT_TRUE(anchor.joueur2);
        EXPECT_LE(anchor.ROW, 8);
        EXPECT_LE(anchor.COL, 8);
        const auto cells = cellsOfEnemy(object->name());
        EXPECT_EQ(cells.size(), static_cast<std::size_t>(u.nombreDeCasesOcupees));
        for (const std::string& c : cells) {
            EXPECT_EQ(cell(c).OccupiedBy, object->name());
            taken.insert(c);
        }
        covered += cells.size();
        // The units hold their cells but are neither drawn nor touchable, so the player cannot
        // find them by looking or tapping.
        EXPECT_FALSE(object->getComponent<engine::Collider2D>()->enabled());
        EXPECT_FALSE(object->getComponent<engine::SpriteRenderer>()->enabled());
    }
    EXPECT_EQ(taken.size(), covered);  // no cell held twice
    EXPECT_EQ(covered, 16u);
}

TEST_F(Match, HitsFireAgainAndTheThirdDestroysATank) {
    startBattle(2);
    plateau& m = manager();
    const auto cells = cellsOfEnemy("TANK_2d");
    ASSERT_EQ(cells.size(), 3u);
    for (const std::string& c : cells) {
        fireAt(c);
        EXPECT_TRUE(cell(c).Attacked);
        // The counter of shots played stays at 0 after a hit and becomes 1 only after a miss,
        // which is what ends the turn.
        EXPECT_EQ(m.nombreDeCoupsJoues, 0) << "a hit earns another shot";
        EXPECT_EQ(m.gameState, gameStateEnum::Playing);
    }
    const kwUnits& tank = unit("TANK_2d");
    EXPECT_EQ(tank.nombreDeCasesHit, 3);
    EXPECT_TRUE(tank.IsDestroyed);
    EXPECT_EQ(m.nbrDestroyedUnit, 1);
    // Despite its name this is the number of enemy units player one still has to destroy: it falls
    // from 6 to 5 with the computer's tank. totalP2UnitsLeft counts player one's own units in the
    // same way.
    EXPECT_EQ(m.totalP1UnitsLeft, 5);
    EXPECT_TRUE(m.lastShotIsDestroyed);
    EXPECT_EQ(m.playerTurn, playerTurnEnum::playerOne);
    // Revealed with its icon in red a second later, its wreck soon after.
    EXPECT_FALSE(tank.renderer()->enabled());
    // The reveal is delayed, so the renderer is checked before and after: still off right after
    // the hit, on after 1.1 seconds, and showing the wreck after 2.1.
    h.seconds(1.1);
    EXPECT_TRUE(tank.renderer()->enabled());
    EXPECT_EQ(m.troisCases1->getComponent<engine::Image>()->color, kRed);
    // The icon of player one's own tank must keep its colour; only the enemy's row changes.
    EXPECT_EQ(m.troisCases1J1->getComponent<engine::Image>()->color, engine::Color::white());
    // A cross over the icon tells it apart without its colour.
    EXPECT_TRUE(h.get("troisCases1Destroyed").activeInHierarchy());
    EXPECT_FALSE(h.get("troisCases1J1Destroyed").activeInHierarchy());
    h.seconds(1);
    EXPECT_EQ(tank.renderer()->sprite.name, "unit_tank_destroyed");
}

TEST_F(Match, AMissEndsTheTurn) {
    startBattle(2);
    plateau& m = manager();
    fireAt(emptyEnemyCell());
    EXPECT_EQ(m.nombreDeCoupsJoues, 1);
    EXPECT_EQ(m.gameState, gameStateEnum::Waiting);  // the turn change has begun
    EXPECT_TRUE(h.runUntil([&] { return m.playerTurn == playerTurnEnum::playerTwo; }, 3));
    // The counter starts again for the new turn and the camera heads back to the first board,
    // where the computer will fire.
    EXPECT_EQ(m.nombreDeCoupsJoues, 0);
    EXPECT_EQ(m.targetPosition, (engine::Vec3{0, 0, -10}));
}

TEST_F(Match, FiringAtACellAlreadyFiredAtCostsNothing) {
    startBattle(2);
    plateau& m = manager();
    // An occupied cell is used so that the first shot keeps the turn. After a miss the second tap
    // would be refused for the waiting state, and the test would prove nothing about repeated
    // shots.
    const std::string target = cellsOfEnemy("CANNON_2d").front();
    fireAt(target);
    const int hits = unit("CANNON_2d").nombreDeCasesHit;
    tapCell(target);
    EXPECT_TRUE(m.CaseAttaquee.empty()) << "a void shot is released at once";
    EXPECT_EQ(m.gameState, gameStateEnum::Playing);
    EXPECT_EQ(m.nombreDeCoupsJoues, 0);
    EXPECT_EQ(unit("CANNON_2d").nombreDeCasesHit, hits);
    EXPECT_FALSE(m.targetHit.find(&cell(target).gameObject())->get()->activeSelf());
}

TEST_F(Match, ACellRefusesTapsWhileTheCameraMovesOrAShellFlies) {
    open(2);
    saveLayout(kUnits, kCells, kOrientations);
    restore();
    manager().demarrer();
    plateau& m = manager();
    ASSERT_TRUE(h.runUntil([&] { return m.gameState == gameStateEnum::Playing; }, 20));
    ASSERT_TRUE(h.runUntil([&] { return m.movingCamIncremt > 4; }, 1));
    const std::string first = emptyEnemyCell();
    // Calls the cell's handler directly instead of tapping a position, since the camera is still
    // on its way.
    cell(first).mouseDownAction();
    EXPECT_FALSE(cell(first).Attacked) << "the camera has made fewer than 13 steps";
    ASSERT_TRUE(h.runUntil([&] { return m.movingCamIncremt > 12; }, 1));

    // A hit leaves the state at Playing and the turn with player one, so the flying shell is the
    // only thing left that can refuse the second tap.
    const std::string hit = cellsOfEnemy("RL_2d").front();
    tapCell(hit);
    ASSERT_FALSE(m.CaseAttaquee.empty());
    ASSERT_EQ(m.gameState, gameStateEnum::Playing);
    const std::string second = cellsOfEnemy("RL_2d").back();
    tapCell(second);
    EXPECT_FALSE(cell(second).Attacked) << "a shell is still flying";
    ASSERT_TRUE(h.runUntil([&] { return m.CaseAttaquee.empty(); }, 3));

    m.gameState = gameStateEnum::Waiting;
    tapCell(second);
    EXPECT_FALSE(cell(second).Attacked) << "nobody may fire while waiting";
    m.gameState = gameStateEnum::Playing;
    cell("R5C5").mouseDownAction();
    EXPECT_FALSE(cell("R5C5").Attacked) << "player one never fires at their own board";
    // The cell refused twice is now accepted, which shows that the refusals came from the
    // conditions and not from the cell.
    tapCell(second);
    EXPECT_TRUE(cell(second).Attacked);
}

TEST_F(Match, DestroyingTheLastEnemyUnitWinsAndShowsTheDialogLater) {
    startBattle(0);
    plateau& m = manager();
    // Loops over a copy of the list, so the walk does not depend on what the battle does to the
    // original while units are destroyed.
    for (const auto& object : std::vector<engine::Ref<engine::GameObject>>(m.AiGameUnitsList))
        for (const std::string& c : cellsOfEnemy(object->name())) fireAt(c);
    EXPECT_EQ(m.gameState, gameStateEnum::GameOver);
    EXPECT_EQ(m.nbrDestroyedUnit, 5);
    EXPECT_EQ(m.totalP1UnitsLeft, 0);
    EXPECT_EQ(h.prefString("lastWinner"), "Player1");
    EXPECT_EQ(h.prefInt("vctr", 0), 1) << "the last shot runs the end test twice; the win counts once";
    EXPECT_EQ(DialogWinLose::Instance->winLoseText->text, "You win!");
    EXPECT_EQ(h.prefInt("kwHQbEG", -1), 0);
    EXPECT_FALSE(m.boutonRetour->activeSelf());
    EXPECT_FALSE(DialogWinLose::Instance->isVisible());
    // The state and the statistics change with the last shot, but the dialog comes later, within
    // 2.6 seconds, leaving the final explosion in view.
    EXPECT_TRUE(h.runUntil([] { return DialogWinLose::Instance->isVisible(); }, 2.6));
    // Nothing more happens on the boards.
    tapCell(emptyEnemyCell());
    h.seconds(3);
    EXPECT_EQ(m.gameState, gameStateEnum::GameOver);
    EXPECT_EQ(m.playerTurn, playerTurnEnum::playerOne);
}

TEST_F(Match, LosingEveryUnitToTheComputerLoses) {
    startBattle(0);
    plateau& m = manager();
    // Hands the turn to the computer by hand, and the shots below go to AttackCase directly. That
    // makes the defeat certain instead of leaving it to the computer's choice of targets.
    m.playerTurn = playerTurnEnum::playerTwo;
    for (const auto& object : std::vector<engine::Ref<engine::GameObject>>(m.gameUnitsList)) {
        for (const std::string& c : cellsOf(object->name())) {
            m.AttackCase(cell(c).gameObject());
            ASSERT_TRUE(h.runUntil([&] { return m.CaseAttaquee.empty(); }, 3));
        }
    }
    EXPECT_EQ(m.gameState, gameStateEnum::GameOver);
    EXPECT_EQ(m.totalP2UnitsLeft, 0);
    // Counts only what player one destroyed, so losing the whole fleet leaves it at 0.
    EXPECT_EQ(m.nbrDestroyedUnit, 0);
    EXPECT_EQ(h.prefString("lastWinner"), "oppoPlayer");
    EXPECT_EQ(DialogWinLose::Instance->winLoseText->text, "You lose!");
    EXPECT_EQ(h.prefInt("kwHQbEG", -1), 0);
}

TEST_F(Match, TheComputerIsToldOfItsHits) {
    startBattle(2, {true});
    plateau& m = manager();
    m.playerTurn = playerTurnEnum::playerTwo;
    m.AttackCase(cell("R2C6").gameObject());  // the rocket launcher's anchor
    const IaPlayer& computer = *IaPlayer::Instance;
    EXPECT_TRUE(m.lastShotIsHit);
    EXPECT_EQ(computer.unitHit.get(), &unit("RL_1d"));
    // The computer receives the cell as a number: 14 matches R2C6 counted from 0 along rows of
    // nine, 9 for the full first row plus 5.
    EXPECT_EQ(computer.lastShotHitInt, 14);
    EXPECT_TRUE(computer.IaLastHitList.contains(&unit("RL_1d")));
    EXPECT_EQ(m.nombreDeCoupsJoues, 0);
}

TEST_F(Match, LeavingOutsideAMatchGoesHomeAndDuringOneAsksFirst) {
    open(2);
    h.registerScene("MainMenu", [](engine::Scene&) {});
    // Nothing has begun after the refused start, so leaving needs no question and the menu is
    // reached on the next frame.
    manager().demarrer();  // refused: the units are parked
    manager().retrouMenu();
    EXPECT_FALSE(DialogQuitGame::Instance->isVisible());
    h.frame();
    EXPECT_EQ(h.activeScene(), "MainMenu");
}

TEST_F(Match, LeavingDuringAMatchShowsWhatIsAtStake) {
    startBattle(1);
    manager().retrouMenu();
    EXPECT_TRUE(DialogQuitGame::Instance->isVisible());
    // The dialog names the loss of 20 for level 1, and the battle scene stays active until the
    // player answers.
    EXPECT_EQ(manager().xpLoseAmount->text, "20");
    h.frame();
    EXPECT_EQ(h.activeScene(), "BattleFixture");
}

}  // namespace
