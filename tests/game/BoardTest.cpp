// The two boards and their registries, the footprint test a cell makes on a unit over it, the
// turn change and the camera move between the boards.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/Footprint.h"
#include "game/BattleFixture.h"
#include "support/LogCapture.h"

namespace {

using battle_fixture::BattleTest;

// Drives a real plateau through the battle fixture: open() builds both boards, then the tests read
// the cell registries, call cell and plateau methods directly, or let the harness clock run. Board
// tests start from the placement phase that open() leaves; Turns tests first write Playing into
// gameState. From there a spent shot count starts a turn change, which passes through Waiting,
// swaps playerTurn and gives the camera a new targetPosition. Coroutines and fixed steps need
// h.frame, h.seconds or h.runUntil to advance, so timed checks come after those calls. The
// footprint table alone needs no battle.
class Board : public BattleTest {
protected:
    void SetUp() override { open(); }
};

// Index i stands for row i / 9 + 1 and column i % 9 + 1, so 9 is R2C1 and 40 is R5C5. The name
// list and the key map describe the first board alone: plateauTiles stays at 81 names after two
// boards, and K1Q1 is absent from the map.
TEST_F(Board, BothRegistriesHoldEightyOneCellsNamedRowMajor) {
    plateau& m = manager();
    ASSERT_EQ(m.cellsListJ1.size(), 81u);
    ASSERT_EQ(m.cellsListJ2.size(), 81u);
    ASSERT_EQ(m.plateauTiles.size(), 81u);
    for (int i = 0; i < 81; ++i) {
        const std::string name = "R" + std::to_string(i / 9 + 1) + "C" + std::to_string(i % 9 + 1);
        EXPECT_EQ(m.plateauTiles[static_cast<std::size_t>(i)], name);
        EXPECT_EQ(m.plateauTilesKeys.at(name), i);
        const kwCase& c = cell(name);
        EXPECT_EQ(c.ROW, i / 9 + 1);
        EXPECT_EQ(c.COL, i % 9 + 1);
        EXPECT_FALSE(c.joueur2);
        EXPECT_EQ(c.gameObject().parent(), m.Conteneur1.get());
        const kwCase& enemy = cell("K" + std::to_string(c.ROW) + "Q" + std::to_string(c.COL));
        EXPECT_TRUE(enemy.joueur2);
        EXPECT_EQ(enemy.gameObject().parent(), m.Conteneur2.get());
    }
    EXPECT_EQ(m.plateauTilesKeys.at("R2C1"), 9);
    EXPECT_EQ(m.plateauTilesKeys.count("K1Q1"), 0u);
    EXPECT_EQ(cell("R1C1").nombreDeCases, 9);
}

// The expected points follow from row r and column c: x = c - r, y = 4 - (r + c - 2) / 2 and z = y
// + 4.5. The second board is the same diamond moved by 21 in x and 12 in y with z left alone, so
// K9Q8 gives x = 8 - 9 + 21 = 20, y = 4 - 7.5 + 12 = 8.5 and z = -3.5 + 4.5 = 1. An even r + c
// takes cell_b, an odd one cell_a.
TEST_F(Board, CellsLieOnTwoDiamondsAndAlternateTemplates) {
    struct Case {
        const char* name;
        engine::Vec3 at;
        const char* sprite;  // template 0 is "cell_a", template 1 "cell_b"
    };
    const Case cases[] = {
        {"R1C1", {0, 4, 8.5f}, "cell_b"},  {"R1C2", {1, 3.5f, 8}, "cell_a"},   {"R2C1", {-1, 3.5f, 8}, "cell_a"},
        {"R1C9", {8, 0, 4.5f}, "cell_b"},  {"R9C1", {-8, 0, 4.5f}, "cell_b"},  {"R9C9", {0, -4, 0.5f}, "cell_b"},
        {"R5C5", {0, 0, 4.5f}, "cell_b"},  {"K5Q5", {21, 12, 4.5f}, "cell_b"}, {"K1Q1", {21, 16, 8.5f}, "cell_b"},
        {"K9Q8", {20, 8.5f, 1}, "cell_a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const engine::Vec3 p = cell(c.name).transform().position();
        EXPECT_NEAR(p.x, c.at.x, 1e-4);
        EXPECT_NEAR(p.y, c.at.y, 1e-4);
        EXPECT_NEAR(p.z, c.at.z, 1e-4);
        EXPECT_EQ(cell(c.name).renderer()->sprite.name, c.sprite);
    }
}

// The registries and the containers' children are both counted, because a second set of cells
// under the same names could leave the registries at 81.
TEST_F(Board, BuildingABoardAgainAddsNoCell) {
    plateau& m = manager();
    m.Plateaux(*m.Conteneur1);
    m.Plateaux(*m.Conteneur2);
    EXPECT_EQ(m.cellsListJ1.size(), 81u);
    EXPECT_EQ(m.cellsListJ2.size(), 81u);
    EXPECT_EQ(m.plateauTiles.size(), 81u);
    EXPECT_EQ(m.Conteneur1->children().size(), 81u);
    EXPECT_EQ(m.Conteneur2->children().size(), 81u);
}

TEST_F(Board, PlacementButtonsShowOnceBothBoardsAreBuilt) {
    EXPECT_TRUE(manager().boutonStart->activeSelf());
    EXPECT_TRUE(manager().boutonSave->activeSelf());
    EXPECT_TRUE(manager().boutonRecup->activeSelf());
    EXPECT_EQ(manager().gameStateText->text, "Place your units");
}

// The cells each kind covers around its anchor, and where it leaves the board.
TEST(FootprintTable, CoversTheCellsOfEachKindAndOrientation) {
    struct Case {
        int cells;
        bool left;
        int row, col;
        bool fits;
        const char *avant, *apres, *avantGa, *avantDr;
    };
    // Left-oriented units extend along rows and right-oriented ones along columns: two cells at
    // R4C4 add R5C4 or R4C5. Three cells take a neighbour on both sides of the anchor. Five add
    // the two cells beside avant, so a right-turned five fails at row 1 as well as at column 1. A
    // footprint that does not fit leaves all four names empty, and so does the unsupported size 4.
    const Case cases[] = {
        {1, true, 1, 1, true, "", "", "", ""},
        {1, false, 9, 9, true, "", "", "", ""},
        {2, true, 4, 4, true, "", "R5C4", "", ""},
        {2, false, 4, 4, true, "", "R4C5", "", ""},
        {2, true, 9, 4, false, "", "", "", ""},
        {2, false, 4, 9, false, "", "", "", ""},
        {2, true, 8, 9, true, "", "R9C9", "", ""},
        {3, true, 5, 5, true, "R4C5", "R6C5", "", ""},
        {3, false, 5, 5, true, "R5C4", "R5C6", "", ""},
        {3, true, 1, 5, false, "", "", "", ""},
        {3, true, 2, 5, true, "R1C5", "R3C5", "", ""},
        {3, true, 9, 5, false, "", "", "", ""},
        {3, false, 5, 1, false, "", "", "", ""},
        {3, false, 5, 9, false, "", "", "", ""},
        {5, true, 5, 5, true, "R4C5", "R6C5", "R4C4", "R4C6"},
        {5, false, 5, 5, true, "R5C4", "R5C6", "R6C4", "R4C4"},
        {5, true, 1, 5, false, "", "", "", ""},
        {5, true, 5, 1, false, "", "", "", ""},
        {5, true, 5, 9, false, "", "", "", ""},
        {5, false, 5, 1, false, "", "", "", ""},
        {5, false, 1, 5, false, "", "", "", ""},
        {5, false, 9, 5, false, "", "", "", ""},
        {5, false, 5, 9, false, "", "", "", ""},
        {4, true, 5, 5, false, "", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.cells) + (c.left ? " left at R" : " right at R") + std::to_string(c.row) + "C" +
                     std::to_string(c.col));
        // The final 9 is the last row and column: a left-oriented pair at R8C9 still reaches R9C9,
        // while on row 9 it would need row 10 and does not fit.
        const Footprint fp = Footprint::of(c.cells, c.left, "R", c.row, "C", c.col, 9);
        EXPECT_EQ(fp.fits, c.fits);
        EXPECT_EQ(fp.avant, c.avant);
        EXPECT_EQ(fp.apres, c.apres);
        EXPECT_EQ(fp.avantGa, c.avantGa);
        EXPECT_EQ(fp.avantDr, c.avantDr);
    }
}

TEST_F(Board, FootprintTestColoursTheHighlightByWhatTheCellsHold) {
    struct Case {
        const char* unit;
        bool left;
        const char* anchor;
        const char* heldCell;  // a cell held by another unit first, "" for none
        bool red;
    };
    // The same held cell can matter or not depending on the orientation. A tank on R5C5 covers
    // R4C5 to R6C5 when turned left, so R6C5 held makes it red; turned right it covers R5C4 to
    // R5C6 and the same cell is out of its way.
    const Case cases[] = {
        {"TANK_1d", true, "R1C5", "", true},         {"TANK_1d", true, "R2C5", "", false},
        {"TANK_1d", true, "R5C5", "R6C5", true},     {"TANK_1d", false, "R5C5", "R6C5", false},
        {"CANNON_1d", false, "R5C1", "", true},      {"CANNON_1d", true, "R1C5", "", true},
        {"CANNON_1d", true, "R5C5", "R4C6", true},   {"CANNON_1d", false, "R5C5", "R4C4", true},
        {"CANNON_1d", false, "R5C5", "R4C6", false}, {"VTB_1d", true, "R9C4", "", true},
        {"VTB_1d", false, "R4C9", "", true},         {"VTB_1d", true, "R8C4", "R9C4", true},
        {"VBL_1d", true, "R9C9", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.unit) + " on " + c.anchor);
        // The cases share one board, so a cell held for the previous case must be freed or it
        // could turn the next verdict red.
        for (auto& [name, each] : manager().cellsListJ1) each->release();
        if (*c.heldCell) cell(c.heldCell).occupy("RL_1d");
        kwUnits& u = unit(c.unit);
        u.isLeftOriented = c.left;
        u.setHighlight(c.red ? engine::Color::white() : kRed);  // the test must set the verdict
        kwCase& anchor = cell(c.anchor);
        switch (u.nombreDeCasesOcupees) {
        case 1: anchor.place1CUnit(u); break;
        case 2: anchor.place2CUnit(u, u.name()); break;
        case 3: anchor.place3CUnit(u, u.name()); break;
        default: anchor.place5CUnit(u, u.name()); break;
        }
        // The anchor is recorded even when the verdict is red, as for the left-turned tank on
        // R1C5, which would need row 0.
        EXPECT_EQ(u.unitCasePostion, c.anchor);
        EXPECT_EQ(u.highlight() == kRed, c.red);
    }
}

TEST_F(Board, AUnitFootprintOnItsOwnCellsStaysValid) {
    kwUnits& tank = unit("TANK_1d");
    tank.isLeftOriented = true;
    // The cells are held under the name that place3CUnit receives below, so they do not count
    // against the tank. Held by RL_1d, R6C5 turns the same placement red in the previous test.
    for (const char* name : {"R4C5", "R5C5", "R6C5"}) cell(name).occupy("TANK_1d");
    // Starting from red makes the call prove that it clears an old verdict.
    tank.setHighlight(kRed);
    cell("R5C5").place3CUnit(tank, "TANK_1d");
    EXPECT_FALSE(tank.highlight() == kRed);
    EXPECT_EQ(tank.unitCasePosAvant, "R4C5");
    EXPECT_EQ(tank.unitCasePosApres, "R6C5");
}

// A unit is anchored only on a cell within 0.5 of its position: moved there, the cells under it
// recompute its footprint at the next fixed steps.
TEST_F(Board, OnlyACellWithinHalfAUnitTakesTheUnitAsAnchor) {
    kwUnits& vtb = unit("VTB_1d");
    const engine::Vec3 c = cell("R5C5").transform().position();
    // The unit's z is 0 while R5C5 lies at z 4.5, so the distance that counts is taken in x and y;
    // otherwise the second position below, about 0.34 away on the board, would be refused too.
    vtb.transform().setPosition({c.x + 0.6f, c.y, 0});
    h.seconds(0.1);
    EXPECT_NE(vtb.unitCasePostion, "R5C5");
    vtb.transform().setPosition({c.x + 0.3f, c.y + 0.15f, 0});
    h.seconds(0.1);
    EXPECT_EQ(vtb.unitCasePostion, "R5C5");
    // R5C6 is the second cell of a pair turned right: the fixed steps fill in the rest of the
    // footprint along with the anchor.
    EXPECT_EQ(vtb.unitCasePosApres, "R5C6");
}

TEST_F(Board, AUnitDraggedOverAnotherUnitsCellTurnsRedButNotOnceDropped) {
    kwUnits& vtb = unit("VTB_1d");
    cell("R5C5").occupy("RL_1d");
    vtb.setHighlight(engine::Color::white());
    vtb.dropped = true;
    vtb.transform().setPosition(standPoint("R5C5"));
    h.seconds(0.1);
    EXPECT_FALSE(vtb.highlight() == kRed);
    // The unit has not moved since the last check. Clearing dropped is enough for the next fixed
    // steps to judge it again.
    vtb.dropped = false;
    h.seconds(0.1);
    EXPECT_TRUE(vtb.highlight() == kRed);
}

// Skips the placement phase by writing gameState directly, with player one to move. The tests can
// then end a turn just by raising nombreDeCoupsJoues to nombreDeCoups.
class Turns : public BattleTest {
protected:
    void SetUp() override {
        open();
        manager().gameState = gameStateEnum::Playing;
    }
};

// Times count from the frame that starts the change: Waiting lasts 2.5 seconds, the panel appears
// at 3.0 and goes at 6.5, so it is shown for 3.5 seconds after play has already resumed.
TEST_F(Turns, PassingToPlayerOneShowsThePanelFromThreeToSixAndAHalfSeconds) {
    plateau& m = manager();
    m.playerTurn = playerTurnEnum::playerTwo;
    m.nombreDeCoups = 1;
    m.nombreDeCoupsJoues = 1;  // the frame update starts the turn change
    const double began = h.time();
    h.frame();
    EXPECT_EQ(m.gameState, gameStateEnum::Waiting);
    // The result is not asserted, but running out the 3 seconds would fail the time check that
    // follows.
    h.runUntil([&] { return m.gameState == gameStateEnum::Playing; }, 3);
    EXPECT_NEAR(h.time() - began, 2.5, 0.05);
    EXPECT_EQ(m.playerTurn, playerTurnEnum::playerOne);
    EXPECT_EQ(m.nombreDeCoupsJoues, 0);
    EXPECT_EQ(m.nombreDeCoups, 1);
    // K5Q5, the middle of the second board, lies at (21, 12), so player one's turn looks at the
    // opponent's board.
    EXPECT_EQ(m.targetPosition, (engine::Vec3{21, 12, -10}));
    ASSERT_TRUE(h.runUntil([&] { return m.yourTurn->activeSelf(); }, 2));
    EXPECT_NEAR(h.time() - began, 3.0, 0.05);
    ASSERT_TRUE(h.runUntil([&] { return !m.yourTurn->activeSelf(); }, 5));
    EXPECT_NEAR(h.time() - began, 6.5, 0.05);
}

TEST_F(Turns, PassingToPlayerTwoSendsTheCameraToTheFirstBoardWithoutThePanel) {
    plateau& m = manager();
    m.nombreDeCoupsJoues = 1;
    h.seconds(2.6);
    EXPECT_EQ(m.playerTurn, playerTurnEnum::playerTwo);
    EXPECT_EQ(m.targetPosition, (engine::Vec3{0, 0, -10}));
    // This brings the clock to 5.6 seconds after the change began, inside the 3.0 to 6.5 span in
    // which player one's panel would be visible.
    h.seconds(3);
    EXPECT_FALSE(m.yourTurn->activeSelf());
    const engine::Vec3 cam = m.mainCamera->transform().position();
    EXPECT_NEAR(cam.x, 0, 0.01);
    EXPECT_NEAR(cam.y, 0, 0.01);
    EXPECT_FALSE(m.camMoving);
}

TEST_F(Turns, NoTurnChangeOnceTheMatchIsOver) {
    plateau& m = manager();
    m.gameState = gameStateEnum::GameOver;
    m.startCoroutine(m.changeTurn());
    h.seconds(3);
    EXPECT_EQ(m.playerTurn, playerTurnEnum::playerOne);
    // Nor when the match ends during the wait.
    m.gameState = gameStateEnum::Playing;
    m.startCoroutine(m.changeTurn());
    h.seconds(1);
    m.gameState = gameStateEnum::GameOver;
    // One second plus two passes the 2.5-second wait, so the coroutine has to look at the state
    // again after waiting and not just when it starts.
    h.seconds(2);
    EXPECT_EQ(m.playerTurn, playerTurnEnum::playerOne);
    EXPECT_EQ(m.gameState, gameStateEnum::GameOver);
}

TEST_F(Turns, EachChangeOfStateIsLoggedOnceAtDebugLevel) {
    plateau& m = manager();
    // Capturing starts after SetUp, so the log holds the changes made below. The messages are at
    // debug level and need the capture set that low.
    test::LogCapture log(spdlog::level::debug);
    m.nombreDeCoupsJoues = 1;
    h.seconds(2.6);
    EXPECT_EQ(log.count("gameState Playing -> Waiting"), 1);
    EXPECT_EQ(log.count("gameState Waiting -> Playing"), 1);
    m.setState(gameStateEnum::GameOver);
    m.setState(gameStateEnum::GameOver);
    EXPECT_EQ(log.count("gameState Playing -> GameOver"), 1) << "setting the same state changes nothing";
}

TEST_F(Turns, TheCameraStepsEveryTwentiethOfASecondAfterAFifth) {
    plateau& m = manager();
    m.gameState = gameStateEnum::Waiting;
    const double began = h.time();
    m.moveCam();
    EXPECT_EQ(m.targetPosition, (engine::Vec3{21, 12, -10}));
    EXPECT_TRUE(m.camPositionMoved);
    ASSERT_TRUE(h.runUntil([&] { return m.movingCamIncremt == 13; }, 2));
    // The first step comes at 0.2 seconds and the others 0.05 apart, so the thirteenth falls at
    // 0.2 + 12 * 0.05 = 0.8. The tolerance of 0.03 is less than one step, so a count that is off
    // by one fails.
    EXPECT_NEAR(h.time() - began, 0.8, 0.03);
    EXPECT_TRUE(m.camMoving);
    h.seconds(2.7);
    EXPECT_FALSE(m.camMoving);
    const int steps = m.movingCamIncremt;
    // Half a second is ten step intervals: an unchanged count shows that the stepping has ended,
    // not merely that camMoving was cleared.
    h.seconds(0.5);
    EXPECT_EQ(m.movingCamIncremt, steps);
    const engine::Vec3 cam = m.mainCamera->transform().position();
    EXPECT_NEAR(cam.x, 21, 0.01);
    EXPECT_NEAR(cam.y, 12, 0.01);
}

TEST_F(Turns, AMoveCalledWhileOneRunsIsNotRedirected) {
    plateau& m = manager();
    m.gameState = gameStateEnum::Waiting;
    m.moveCam();
    h.seconds(0.5);
    // Player two's turn would send the camera to (0, 0, -10), so a second moveCam that took effect
    // would show in targetPosition. The step count must not start over either.
    m.playerTurn = playerTurnEnum::playerTwo;
    const int steps = m.movingCamIncremt;
    m.moveCam();
    EXPECT_EQ(m.targetPosition, (engine::Vec3{21, 12, -10}));
    EXPECT_GE(m.movingCamIncremt, steps);
    h.seconds(2.5);
    EXPECT_NEAR(m.mainCamera->transform().position().x, 21, 0.01);
}

TEST_F(Board, HomeMusicIsStoppedWhenItCameAlong) {
    auto& music = engine::createGameObject("musicManager");
    // The Ref does not keep the object alive: it tests false once the object is destroyed, which
    // is checked after a frame has run.
    engine::Ref<engine::GameObject> ref(music);
    manager().stopHomeMusic();
    h.frame();
    EXPECT_FALSE(ref);
    manager().stopHomeMusic();  // none left: nothing happens
}

}  // namespace
