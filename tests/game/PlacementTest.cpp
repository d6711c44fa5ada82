// Placing units before the battle: long press and drag, the drop decision, turning in place,
// the occupancy of the first board, and the saved layout in the preferences store.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "battle/kwUnitDrag.h"
#include "game/BattleFixture.h"
#include "platform/physics/Collider2D.h"
#include "platform/ui/Image.h"
#include "support/LogCapture.h"
#include "ui/dialogs/DialogPostion.h"
#include "ui/dialogs/DialogRecup.h"

namespace {

using battle_fixture::BattleTest;
using Cells = std::vector<std::string>;

// A placed unit is recorded twice: in its own flags and anchor names, and in the cells of the
// first board that carry its name. The tests move units by press, drag and tap, then compare both
// records, because a unit that looks placed while its cells are wrong would break saving and
// starting. SetUp opens the board first, since units and cells are looked up by name and must
// exist before a test touches them.
class Placement : public BattleTest {
protected:
    void SetUp() override { open(); }

    engine::Vec3 at(const std::string& unitName) { return h.get(unitName).transform().position(); }

    // Only x and y are compared. dy is the height over the cell's centre, so a negative value asks
    // for a unit hanging below its anchor.
    void expectStandsOn(const std::string& unitName, const std::string& cellName, float dy = kStandHeight) {
        const engine::Vec3 c = cell(cellName).transform().position();
        EXPECT_NEAR(at(unitName).x, c.x, 1e-3) << unitName;
        EXPECT_NEAR(at(unitName).y, c.y + dy, 1e-3) << unitName;
    }

    // Home is the slot named by PostionCentre. The flags alone are not enough: a unit sent home
    // must also have given back its board cells, or they would block other units.
    void expectParked(const std::string& unitName) {
        const kwUnits& u = unit(unitName);
        EXPECT_TRUE(u.isStartPosition) << unitName;
        EXPECT_FALSE(u.positioned) << unitName;
        expectStandsOn(unitName, u.PostionCentre);
        EXPECT_TRUE(cellsOf(unitName).empty()) << unitName;
    }

    // Six units that fit side by side; the first three are left-oriented.
    void placeSix() {
        place("TANK_1d", "R2C2");
        place("RL_1d", "R2C6");
        place("VTB_1d", "R5C1");
        place("TRUCK_1d", "R9C3");
        place("CANNON_1d", "R6C7");
        place("VBL_1d", "R8C9");
        // The turns follow the drops because a tap does not turn a parked unit. The tank goes from
        // R2C1, R2C2, R2C3 to R1C2, R2C2, R3C2, and the cannon ends on R5C6, R5C7, R5C8, R6C7 and
        // R7C7. Several tests below rely on these exact cells.
        turn("TANK_1d");
        turn("VTB_1d");
        turn("CANNON_1d");
    }
    // A tap toggles the orientation, so a second call turns the unit back.
    void turn(const std::string& unitName) { shortTap(unitName); }
};

TEST_F(Placement, ALongPressAndDragPlacesAUnitOnTheBoard) {
    place("TANK_1d", "R5C5");
    const kwUnits& tank = unit("TANK_1d");
    EXPECT_TRUE(tank.positioned);
    EXPECT_FALSE(tank.isStartPosition);
    EXPECT_FALSE(tank.draggable);
    EXPECT_TRUE(tank.dropped);
    // The anchor is the middle cell. For a unit facing right, the cells before and after it lie in
    // the same row, one column down and one column up.
    EXPECT_EQ(tank.unitCasePostionStable, "R5C5");
    EXPECT_EQ(tank.unitCasePosAvantStable, "R5C4");
    EXPECT_EQ(tank.unitCasePosApresStable, "R5C6");
    EXPECT_EQ(cellsOf("TANK_1d"), (Cells{"R5C4", "R5C5", "R5C6"}));
    expectStandsOn("TANK_1d", "R5C5");
    // Occupied cells are tinted; R5C7 is the first one past the footprint and keeps its plain
    // colour.
    EXPECT_EQ(cell("R5C5").renderer()->color, engine::Color::fromFloat(0.5f, 0.5f, 1, 1));
    EXPECT_EQ(cell("R5C7").renderer()->color, engine::Color::white());
    // The other units' outlines are back after the drag.
    EXPECT_TRUE(h.get("RL_1d").getComponent<engine::Collider2D>()->enabled());
}

TEST_F(Placement, MovingAPlacedUnitFreesItsOldCells) {
    place("TANK_1d", "R5C5");
    place("TANK_1d", "R8C5");
    // The exact list matters: a cell of row 5 not released by the move would appear in it as well.
    EXPECT_EQ(cellsOf("TANK_1d"), (Cells{"R8C4", "R8C5", "R8C6"}));
    EXPECT_EQ(unit("TANK_1d").unitCasePostionStable, "R8C5");
}

TEST_F(Placement, AShortTapTurnsAPlacedUnitAndLeavesAParkedOneAlone) {
    place("TANK_1d", "R5C5");
    shortTap("TANK_1d");
    const kwUnits& tank = unit("TANK_1d");
    EXPECT_TRUE(tank.isLeftOriented);
    EXPECT_TRUE(tank.positioned);
    EXPECT_FALSE(tank.isRotating);
    // The turn pivots on the anchor: row 5, columns 4 to 6 becomes column 5, rows 4 to 6.
    EXPECT_EQ(cellsOf("TANK_1d"), (Cells{"R4C5", "R5C5", "R6C5"}));
    EXPECT_EQ(h.get("TANK_1d").transform().localEulerAngles(), (engine::Vec3{0, 180, 0}));
    // The half turn about y reverses the direction of the unit's local z, so the depth of its
    // highlight and shadow is checked in the unit's own space.
    EXPECT_NEAR(tank.sousUnitHL->transform().localPosition().z, -0.4f, 1e-5);
    EXPECT_NEAR(tank.shadowHL->transform().localPosition().z, -0.1f, 1e-5);

    kwUnits& rl = unit("RL_1d");
    // Set by hand, so that the check after the tap proves the tap clears it.
    rl.draggable = true;
    shortTap("RL_1d");
    EXPECT_FALSE(rl.draggable);
    EXPECT_FALSE(rl.isLeftOriented);
    expectParked("RL_1d");
}

TEST_F(Placement, ATurnThatDoesNotFitLeavesTheUnitRedAndDraggableOnItsAnchor) {
    // A tank facing right cannot be dropped on column 9, as it would need column 10. It is
    // therefore turned on column 8, where columns 7 to 9 fit, and only then moved to the edge.
    place("TANK_1d", "R5C8");
    turn("TANK_1d");
    place("TANK_1d", "R5C9");  // left, along column 9
    ASSERT_EQ(cellsOf("TANK_1d"), (Cells{"R4C9", "R5C9", "R6C9"}));
    turn("TANK_1d");  // to the right it needs column 10
    const kwUnits& tank = unit("TANK_1d");
    // The orientation flips even though the turn does not fit, which is why a single further tap
    // brings the unit back to a valid footprint.
    EXPECT_FALSE(tank.isLeftOriented);
    EXPECT_TRUE(tank.highlight() == kRed);
    EXPECT_TRUE(tank.draggable);
    EXPECT_FALSE(tank.positioned);
    // Only the anchor stays held: R5C8 is on the board, but a cut footprint does not claim it.
    EXPECT_EQ(cellsOf("TANK_1d"), (Cells{"R5C9"}));
    // Another unit settling does not make the cut footprint acceptable.
    place("RL_1d", "R8C2");
    EXPECT_TRUE(tank.highlight() == kRed);
    EXPECT_TRUE(tank.draggable);
    EXPECT_FALSE(tank.positioned);
    // Turned back, it fits again.
    turn("TANK_1d");
    EXPECT_TRUE(tank.positioned);
    EXPECT_FALSE(tank.highlight() == kRed);
    EXPECT_EQ(cellsOf("TANK_1d"), (Cells{"R4C9", "R5C9", "R6C9"}));
}

TEST_F(Placement, ADropOnARedFootprintPutsTheUnitBackOnItsCells) {
    place("TANK_1d", "R5C5");
    turn("TANK_1d");
    place("RL_1d", "R2C2");
    // Facing right, the unit would cover R5C3, R5C4 and R5C5, and the turned tank already holds
    // R5C5.
    place("RL_1d", "R5C4");  // its row crosses the tank's column
    const kwUnits& rl = unit("RL_1d");
    // Both the stable anchor and the current one must return to R2C2. The battle's board is
    // rebuilt from the current one, so a leftover R5C4 there would put the unit on the tank.
    EXPECT_EQ(rl.unitCasePostionStable, "R2C2");
    EXPECT_EQ(rl.unitCasePostion, "R2C2");
    EXPECT_FALSE(rl.isLeftOriented);
    expectStandsOn("RL_1d", "R2C2");
    EXPECT_EQ(cellsOf("RL_1d"), (Cells{"R2C1", "R2C2", "R2C3"}));
    EXPECT_EQ(cellsOf("TANK_1d"), (Cells{"R4C5", "R5C5", "R6C5"}));
    EXPECT_FALSE(rl.highlight() == kRed);
    EXPECT_FALSE(rl.draggable);
}

TEST_F(Placement, AParkedUnitDroppedOnARedFootprintGoesHome) {
    place("TANK_1d", "R5C5");
    // This footprint would be R5C5 to R5C7, two cells of which belong to the tank. With no earlier
    // place on the board to return to, the unit goes to its slot.
    place("RL_1d", "R5C6");
    expectParked("RL_1d");
    EXPECT_FALSE(unit("RL_1d").draggable);
    EXPECT_EQ(cellsOf("TANK_1d"), (Cells{"R5C4", "R5C5", "R5C6"}));
}

TEST_F(Placement, AParkedUnitDroppedOffTheBoardGoesHome) {
    dragTo("VBL_1d", {12, -6, 0});  // never over the board
    expectParked("VBL_1d");
}

TEST_F(Placement, LiftingWhereNoDropReachesTheUnitLeavesItBelowItsAnchor) {
    place("TANK_1d", "R5C5");
    kwUnits& tank = unit("TANK_1d");
    kwUnitDrag& drag = *h.component<kwUnitDrag>("TANK_1d");
    engine::PointerEventData e;
    // The handlers are called directly instead of through place(), so that the drag ends with no
    // cell having received a drop.
    tank.activDrag();
    drag.onBeginDrag(e);
    h.frame();
    EXPECT_TRUE(drag.dragableItem);
    tank.transform().setPosition({3, -3, 0});
    drag.onEndDrag(e);
    expectStandsOn("TANK_1d", "R5C5", -kStandHeight);
    EXPECT_FALSE(tank.positioned);
    // dropped is true here although the unit is not placed: only positioned tells whether it
    // stands validly.
    EXPECT_TRUE(tank.dropped);
    EXPECT_FALSE(drag.handledObj);
}

TEST_F(Placement, SavingSixUnitsWritesThreeListsOfSixFields) {
    placeSix();
    manager().savePositions();
    EXPECT_EQ(h.prefString("dicoUnits"), "TANK_1d|RL_1d|VTB_1d|TRUCK_1d|CANNON_1d|VBL_1d");
    EXPECT_EQ(h.prefString("dicoCells"), "R2C2|R2C6|R5C1|R9C3|R6C7|R8C9");
    // 1 means left-oriented. The three lists are matched by index: the third fields say that
    // VTB_1d stands on R5C1, turned left.
    EXPECT_EQ(h.prefString("dicoOrientation"), "1|0|1|0|1|0");
    for (const char* key : {"dicoUnits", "dicoCells", "dicoOrientation"}) {
        const std::string joined = h.prefString(key);
        // Five separators for six fields: none trails at the end, where it would read as an extra
        // empty entry.
        EXPECT_EQ(std::count(joined.begin(), joined.end(), '|'), 5) << key;
    }
    EXPECT_FALSE(DialogPostion::Instance->isVisible());
    // The save button blinks green and ends blue.
    auto* image = manager().boutonSave->getComponent<engine::Image>();
    h.seconds(0.3);
    EXPECT_EQ(image->color, (engine::Color{14, 208, 15, 255}));
    h.seconds(3);
    EXPECT_EQ(image->color, (engine::Color{83, 169, 255, 255}));
}

TEST_F(Placement, SavingWithAParkedUnitWritesNothingAndSendsLooseUnitsHome) {
    place("TANK_1d", "R5C5");
    turn("TANK_1d");
    place("RL_1d", "R5C8");
    turn("RL_1d");  // left, along column 8: fits
    place("CANNON_1d", "R8C2");
    kwUnits& cannon = unit("CANNON_1d");
    // Such a unit is on the board but not settled. The refused save sends it home, while the tank,
    // which is settled, keeps its place.
    cannon.positioned = false;  // as after a refused turn
    manager().savePositions();
    // A refused save writes no key at all, so a partial layout never reaches the store.
    EXPECT_FALSE(h.hasPref("dicoUnits"));
    EXPECT_TRUE(DialogPostion::Instance->isVisible());
    expectParked("CANNON_1d");
    expectParked("VBL_1d");
    EXPECT_TRUE(unit("TANK_1d").positioned);
    EXPECT_EQ(manager().boutonSave->getComponent<engine::Image>()->color, (engine::Color{83, 169, 255, 255}));
}

TEST_F(Placement, ASavedLayoutComesBackAfterTheUnitsMoved) {
    placeSix();
    manager().savePositions();
    // Still turned left, the tank takes R3C5, R4C5 and R5C5, which fits between RL_1d on R2C5 and
    // the cannon on R5C6. The restore then has a validly placed unit to move.
    place("TANK_1d", "R4C5");  // away from its saved place
    restore();
    EXPECT_FALSE(DialogRecup::Instance->isVisible());
    EXPECT_EQ(cellsOf("TANK_1d"), (Cells{"R1C2", "R2C2", "R3C2"}));
    EXPECT_TRUE(unit("TANK_1d").isLeftOriented);
    EXPECT_EQ(cellsOf("CANNON_1d"), (Cells{"R5C6", "R5C7", "R5C8", "R6C7", "R7C7"}));
    for (const char* name : {"TANK_1d", "RL_1d", "VTB_1d", "TRUCK_1d", "CANNON_1d", "VBL_1d"}) {
        EXPECT_TRUE(unit(name).positioned) << name;
        EXPECT_FALSE(unit(name).highlight() == kRed) << name;
    }
    EXPECT_TRUE(cellsOf("").empty());
}

TEST_F(Placement, RestoringWithNoSavedLayoutDoesNothing) {
    place("TANK_1d", "R5C5");
    manager().recupPos();
    // Leaves time for a delayed restore to show itself before the board is checked.
    h.seconds(0.3);
    EXPECT_FALSE(DialogRecup::Instance->isVisible());
    EXPECT_EQ(cellsOf("TANK_1d"), (Cells{"R5C4", "R5C5", "R5C6"}));
}

TEST_F(Placement, TheBattleStartsOnlyWithEveryUnitPlaced) {
    place("TANK_1d", "R5C5");
    manager().demarrer();
    EXPECT_EQ(manager().gameState, gameStateEnum::Position);
    EXPECT_TRUE(DialogPostion::Instance->isVisible());
    // The flag goes up only when a battle really starts; raised here, it would mark a battle that
    // never began.
    EXPECT_EQ(h.prefInt("kwHQbEG"), 0);
    expectParked("RL_1d");
}

TEST_F(Placement, TheBoardOfTheBattleIsRebuiltFromTheUnitsCells) {
    placeSix();
    cell("R7C7").release();  // stale occupancy must not matter
    cell("R1C1").occupy("RL_1d");
    // The units' anchors are the source, not the cells: R7C7 must return to the cannon and R1C1
    // must lose its false occupant.
    EXPECT_TRUE(manager().setTilesWithRealUnitInfo());
    EXPECT_EQ(cellsOf("CANNON_1d"), (Cells{"R5C6", "R5C7", "R5C8", "R6C7", "R7C7"}));
    EXPECT_EQ(cellsOf("RL_1d"), (Cells{"R2C5", "R2C6", "R2C7"}));
    int occupied = 0;
    for (auto& [name, c] : manager().cellsListJ1) occupied += c->Occupied ? 1 : 0;
    // In the order of placeSix, 16 cells in all. The total also catches an occupied cell that
    // belongs to none of the units checked by name, such as R1C1 left over as a seventeenth.
    EXPECT_EQ(occupied, 3 + 3 + 2 + 2 + 5 + 1);
}

TEST_F(Placement, ABoardWhereUnitsShareACellOrStandOffItIsRefused) {
    struct Case {
        const char* what;
        const char* unit;
        const char* anchor;
        const char* avant;
        const char* apres;
    };
    // Each case breaks one rule. VBL_1d covers a single cell, so its empty neighbours are valid
    // and only the parking slot is at fault, whereas the same empty neighbours leave RL_1d two
    // cells short.
    const Case cases[] = {
        {"two units on one cell", "RL_1d", "R2C3", "R2C2", "R2C4"},  // the tank holds R2C2
        {"on a parking slot", "VBL_1d", "P_VBL_1d", "", ""},
        {"a cell of the other board", "RL_1d", "K5Q5", "K5Q4", "K5Q6"},
        {"fewer cells than the unit covers", "RL_1d", "R7C5", "", ""},
    };
    placeSix();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        kwUnits& u = unit(c.unit);
        // Copies, because the unit's own fields are overwritten next and must be put back.
        const std::string anchor = u.unitCasePostion, avant = u.unitCasePosAvant, apres = u.unitCasePosApres;
        u.unitCasePostion = c.anchor;
        u.unitCasePosAvant = c.avant;
        u.unitCasePosApres = c.apres;
        EXPECT_FALSE(manager().setTilesWithRealUnitInfo());
        u.unitCasePostion = anchor;
        u.unitCasePosAvant = avant;
        u.unitCasePosApres = apres;
        // Accepted again with the old cells: the refusal came from the case alone, and a refused
        // rebuild leaves nothing behind that spoils the next one.
        EXPECT_TRUE(manager().setTilesWithRealUnitInfo());
    }
}

// Has no SetUp of its own: each test opens the board itself, because the argument of open()
// decides which units take part.
class Restore : public BattleTest {};

TEST_F(Restore, ASixUnitLayoutIntoAFiveUnitBattlePlacesTheFiveAndClosesTheDialog) {
    open(0);
    ASSERT_EQ(manager().gameUnitsList.size(), 5u);
    // The sixth entry names VBL_1d, which this battle does not have. It is skipped without holding
    // up the other five or the closing of the dialog.
    saveLayout("TANK_1d|RL_1d|VTB_1d|TRUCK_1d|CANNON_1d|VBL_1d", "R2C2|R2C6|R5C1|R9C3|R6C7|R8C9", "1|0|1|0|1|0");
    manager().recupPos();
    EXPECT_TRUE(DialogRecup::Instance->isVisible());
    h.seconds(0.5);
    EXPECT_FALSE(DialogRecup::Instance->isVisible());
    for (const char* name : {"TANK_1d", "RL_1d", "VTB_1d", "TRUCK_1d", "CANNON_1d"}) {
        EXPECT_TRUE(unit(name).positioned) << name;
        EXPECT_FALSE(unit(name).draggable) << name;
    }
    EXPECT_EQ(cellsOf("VTB_1d"), (Cells{"R5C1", "R6C1"}));
    EXPECT_TRUE(cellsOf("VBL_1d").empty());
    // Five placed units are all this battle has, so the start is accepted and the flag goes up.
    manager().demarrer();
    EXPECT_EQ(h.prefInt("kwHQbEG"), 1);
}

// A damaged or hand-edited layout: every entry that names a unit of this battle and a free place
// on the first board is restored; the others wait at home, and the dialog closes.
TEST_F(Restore, ADamagedLayoutRestoresWhatIsValidAndSendsTheRestHome) {
    struct Case {
        const char* what;
        const char *units, *cells, *orientations;
        std::vector<std::string> placed;  // restored units, each where the case puts it
    };
    // Entries are read by index across the three lists, and one that lacks a part is dropped: with
    // two orientations, VBL_1d is skipped despite a valid cell. Earlier entries win: the turned
    // tank takes R4C5 to R6C5, so RL_1d on R4C5 is refused. A left-oriented tank on R1C5 would
    // need a row above the first.
    const Case cases[] = {
        {"more cells than units", "TANK_1d|RL_1d", "R2C2|R2C6|R5C1", "1|0|1", {"TANK_1d", "RL_1d"}},
        {"fewer orientations", "TANK_1d|RL_1d|VBL_1d", "R2C2|R2C6|R8C9", "1|0", {"TANK_1d", "RL_1d"}},
        {"unknown unit", "TANK_1d|JEEP_1d|RL_1d", "R2C2|R4C4|R2C6", "1|0|0", {"TANK_1d", "RL_1d"}},
        {"player two's unit", "TANK_2d|RL_1d", "R2C2|R2C6", "1|0", {"RL_1d"}},
        {"unknown cell", "TANK_1d|RL_1d", "R2C2|R12C6", "1|0", {"TANK_1d"}},
        {"cell of the other board", "TANK_1d|RL_1d", "K2C2|K5Q5", "1|0", {}},
        {"parking slot", "RL_1d|VBL_1d", "P_RL_1d|R8C9", "0|0", {"VBL_1d"}},
        {"empty fields", "TANK_1d||RL_1d", "R2C2|R4C4|", "1||0", {"TANK_1d"}},
        {"garbage", "|||", "abc", "x|y", {}},
        {"off the board", "TANK_1d|RL_1d", "R1C5|R2C6", "1|0", {"RL_1d"}},
        {"overlapping units", "TANK_1d|RL_1d", "R5C5|R4C5", "1|0", {"TANK_1d"}},
        {"a unit twice", "TANK_1d|TANK_1d", "R2C2|R7C7", "1|0", {"TANK_1d"}},
    };
    open(2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this, a unit restored by the previous case could pass for one restored by this
        // case.
        for (const char* name : {"TANK_1d", "RL_1d", "VBL_1d"}) unit(name).sendHome();
        saveLayout(c.units, c.cells, c.orientations);
        restore();
        EXPECT_FALSE(DialogRecup::Instance->isVisible());
        for (const char* name : {"TANK_1d", "RL_1d", "VBL_1d"}) {
            const bool placed = std::find(c.placed.begin(), c.placed.end(), name) != c.placed.end();
            const kwUnits& u = unit(name);
            EXPECT_EQ(u.positioned, placed) << name;
            // A restore leaves no unit in between: each is either settled on the board or in its
            // slot.
            EXPECT_EQ(u.isStartPosition, !placed) << name;
            EXPECT_EQ(cellsOf(name).size(), placed ? static_cast<std::size_t>(u.nombreDeCasesOcupees) : 0u) << name;
            EXPECT_FALSE(u.highlight() == kRed && placed) << name;
        }
        int occupied = 0;
        // Counts every occupied cell of the board, so that a skipped entry which claimed cells
        // before being refused is noticed. With the tank and RL_1d restored, the sum is 3 + 3.
        for (auto& [name, each] : manager().cellsListJ1) occupied += each->Occupied ? 1 : 0;
        int expected = 0;
        for (const std::string& name : c.placed) expected += unit(name).nombreDeCasesOcupees;
        EXPECT_EQ(occupied, expected);
    }
}

TEST_F(Restore, ADamagedLayoutLogsOneLineAndAHugeOneCostsNothingOnTheBoard) {
    open(2);
    test::LogCapture log;
    // Four entries fail: an unknown unit, a unit of player two, the second RL_1d and a cell that
    // does not exist. The first RL_1d entry is the one that counts.
    saveLayout("JEEP_1d|TANK_2d|RL_1d|RL_1d|VBL_1d", "R1C1|R2C2|R2C6|R7C7|R0C0", "0|0|0|0|0");
    restore();
    EXPECT_TRUE(unit("RL_1d").positioned);
    EXPECT_EQ(log.count("Saved layout: 4 entries skipped"), 1);
    EXPECT_EQ(log.count("Saved layout"), 1) << "one summary, not a line per entry";

    // Each list holds ten million separators and not one name. It is refused as a whole, with its
    // own log line and before any unit is moved, so RL_1d keeps the place the previous layout gave
    // it.
    const std::string huge(10'000'000, '|');
    saveLayout(huge, huge, huge);
    manager().recupPos();
    h.seconds(0.5);
    EXPECT_FALSE(DialogRecup::Instance->isVisible());
    EXPECT_TRUE(unit("RL_1d").positioned) << "the layout on the board is kept";
    EXPECT_EQ(cellsOf("RL_1d"), (Cells{"R2C5", "R2C6", "R2C7"}));
    EXPECT_EQ(log.count("Saved layout refused"), 1);
}

}  // namespace
