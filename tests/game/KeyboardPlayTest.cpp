// Playing by keyboard alone: the battle's cursor in placement and in the battle, the battle's
// dialogs taking and giving back the focus, and a dialog of the card collection.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "battle/BoardCursor.h"
#include "battle/kwCase.h"
#include "battle/kwUnits.h"
#include "battle/plateau.h"
#include "game/BattleFixture.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/FocusNavigator.h"
#include "support/Harness.h"
#include "ui/dialogs/DialogCartesDetails.h"
#include "ui/dialogs/DialogPostion.h"

namespace {

using engine::Key;

struct Spot {
    int row, col;
    bool left;
};

// Fits without overlap at every level; the tank lies along its column.
const std::map<std::string, Spot> kLayout = {
    {"TANK_1d", {2, 3, true}},   {"RL_1d", {4, 3, false}},     {"VTB_1d", {6, 2, false}},
    {"TRUCK_1d", {8, 2, false}}, {"CANNON_1d", {5, 7, false}}, {"VBL_1d", {9, 9, false}},
};

// What a player without a pointer does: keys, and time passing.
struct Keyboard {
    test::Harness& h;

    std::string focused() {
        engine::GameObject* o = h.engine().focus().focused();
        return o ? o->name() : "";
    }
    void press(Key k, int times = 1) {
        for (int i = 0; i < times; ++i) h.pressKey(k);
    }
    // Tab until the named stop has the focus.
    void tabTo(const std::string& name) {
        for (int i = 0; i < 40 && focused() != name; ++i) h.pressKey(Key::Tab);
        ASSERT_EQ(focused(), name);
    }
    BoardCursor& cursor() { return *h.component<BoardCursor>("boardCursor"); }
    // Along the board's axes: Up and Down change the row, Left and Right the column.
    void cursorTo(int row, int col) {
        ASSERT_NE(cursor().cell(), nullptr);
        for (int i = 0; i < 20 && cursor().cell()->ROW != row; ++i)
            press(cursor().cell()->ROW < row ? Key::Down : Key::Up);
        for (int i = 0; i < 20 && cursor().cell()->COL != col; ++i)
            press(cursor().cell()->COL < col ? Key::Right : Key::Left);
        ASSERT_EQ(cursor().cell()->ROW, row);
        ASSERT_EQ(cursor().cell()->COL, col);
    }
    // Brings the next waiting unit onto a free cell, carries it to its place, turns it if it lies
    // along a column, and puts it down.
    void placeNext(int freeRow, int freeCol) {
        cursorTo(freeRow, freeCol);
        press(Key::Return);
        kwUnits* unit = cursor().carried();
        ASSERT_NE(unit, nullptr);
        const Spot& spot = kLayout.at(unit->name());
        cursorTo(spot.row, spot.col);
        if (spot.left) press(Key::R);
        press(Key::Return);
        h.seconds(0.4);
        EXPECT_TRUE(unit->positioned) << unit->name();
        EXPECT_EQ(unit->unitCasePostionStable, "R" + std::to_string(spot.row) + "C" + std::to_string(spot.col));
        EXPECT_EQ(unit->isLeftOriented, spot.left) << unit->name();
    }
};

bool readyForPlayerOne() {
    const plateau& m = *plateau::Instance;
    return m.gameState == gameStateEnum::Playing && m.playerTurn == playerTurnEnum::playerOne &&
           m.movingCamIncremt > 12 && !m.treatingAttack;
}

TEST(KeyboardPlay, AWholePlacementAndAShotInSoloGame) {
    test::Harness h;
    Keyboard keys{h};
    h.chooseMode({.computerLevel = 0});
    ASSERT_TRUE(h.loadScene("SoloGame"));
    h.seconds(0.5);
    // The first battle opens the tutorial over the board.
    ASSERT_TRUE(h.find("tuto1") && h.find("tuto1")->activeInHierarchy());
    keys.tabTo("Close");
    keys.press(Key::Return);
    h.seconds(0.6);

    keys.tabTo("boardCursor");
    EXPECT_TRUE(keys.cursor().cursorShown());
    for (int i = 0; i < 5; ++i) keys.placeNext(9, 9);  // no 1-cell unit at this level: its corner stays free
    for (const auto& object : plateau::Instance->gameUnitsList)
        EXPECT_FALSE(object->getComponent<kwUnits>()->isStartPosition) << object->name();

    keys.tabTo("boutonStart");
    keys.press(Key::Return);
    ASSERT_TRUE(h.runUntil(readyForPlayerOne, 30));
    h.frames(2);
    // The start button went with the placement: the focus is back on the board, now the enemy's.
    EXPECT_EQ(keys.focused(), "boardCursor");
    EXPECT_TRUE(keys.cursor().cursorShown());
    EXPECT_TRUE(keys.cursor().getComponent<engine::SpriteRenderer>()->enabled());
    keys.press(Key::Up, 2);
    kwCase* target = keys.cursor().cell();
    ASSERT_NE(target, nullptr);
    EXPECT_TRUE(target->joueur2);
    EXPECT_EQ(target->name(), "K3Q5");
    keys.press(Key::Return);
    EXPECT_TRUE(target->Attacked);

    // Fire along the row until a miss hands the turn over: through the computer's turn the
    // focus stays on the board, and the cursor is back when the turn is.
    const plateau& m = *plateau::Instance;
    for (int i = 0; i < 9 && m.playerTurn == playerTurnEnum::playerOne; ++i) {
        ASSERT_TRUE(h.runUntil([&m] { return readyForPlayerOne() || m.playerTurn != playerTurnEnum::playerOne; }, 30));
        if (m.playerTurn != playerTurnEnum::playerOne) break;
        keys.press(keys.cursor().cell()->COL < 9 ? Key::Right : Key::Down);
        keys.press(Key::Return);
    }
    ASSERT_TRUE(h.runUntil([&m] { return m.playerTurn == playerTurnEnum::playerTwo; }, 30));
    h.seconds(3);
    EXPECT_EQ(keys.focused(), "boardCursor");
    EXPECT_FALSE(keys.cursor().cursorShown()) << "no cursor while the computer fires";
    ASSERT_TRUE(h.runUntil(readyForPlayerOne, 60));
    EXPECT_EQ(keys.focused(), "boardCursor");
    EXPECT_TRUE(keys.cursor().cursorShown());
}

class KeyboardPlacement : public battle_fixture::BattleTest {
protected:
    Keyboard keys{h};
    void SetUp() override {
        open();
        keys.press(Key::Down);  // an arrow first goes to the board
        ASSERT_EQ(keys.focused(), "boardCursor");
    }
};

TEST_F(KeyboardPlacement, ARefusedPutDownGoesBackAndTheCursorReachesTheWaitingUnits) {
    keys.cursorTo(5, 5);
    keys.press(Key::Return);
    kwUnits* first = keys.cursor().carried();
    ASSERT_NE(first, nullptr);
    keys.press(Key::Return);
    h.seconds(0.4);
    ASSERT_TRUE(first->positioned);
    EXPECT_EQ(first->unitCasePostionStable, "R5C5");

    // Past the board's left edge the cursor goes to the waiting units.
    keys.press(Key::Left, 5);
    kwUnits* waiting = keys.cursor().waitingUnit();
    ASSERT_NE(waiting, nullptr);
    EXPECT_TRUE(waiting->isStartPosition);
    EXPECT_EQ(keys.cursor().cell(), nullptr);
    EXPECT_TRUE(keys.cursor().getComponent<engine::SpriteRenderer>()->sprite == keys.cursor().unitArt);
    keys.press(Key::Return);
    ASSERT_EQ(keys.cursor().carried(), waiting) << "Return picks the waiting unit under the cursor";
    // Carried onto the first unit's cells and put down: refused, it goes back to its slot.
    keys.cursorTo(5, 5);
    keys.press(Key::Return);
    h.seconds(0.4);
    EXPECT_EQ(keys.cursor().carried(), nullptr);
    EXPECT_TRUE(waiting->isStartPosition);
    EXPECT_FALSE(waiting->positioned);
    EXPECT_EQ(first->unitCasePostionStable, "R5C5");
    EXPECT_TRUE(first->positioned);
}

TEST_F(KeyboardPlacement, RTurnsAPlacedUnitSpaceACarriedOneAndACarriedUnitStaysOnTheBoard) {
    keys.cursorTo(5, 5);
    keys.press(Key::Return);
    kwUnits* unit = keys.cursor().carried();
    ASSERT_NE(unit, nullptr);
    keys.press(Key::Up, 12);
    EXPECT_EQ(keys.cursor().carried(), unit);
    EXPECT_EQ(keys.cursor().cell()->ROW, 1);
    keys.cursorTo(5, 5);
    keys.press(Key::Space);  // turned while carried
    keys.press(Key::Return);
    h.seconds(0.4);
    ASSERT_TRUE(unit->positioned);
    const bool turned = unit->isLeftOriented;
    EXPECT_EQ(turned, unit->nombreDeCasesOcupees > 1);
    // On a placed unit, R is the short tap that turns it in place.
    keys.press(Key::R);
    h.seconds(0.4);
    EXPECT_NE(unit->isLeftOriented, turned);
    EXPECT_TRUE(unit->positioned);
}

TEST_F(KeyboardPlacement, AnIncompleteLayoutsDialogTakesTheFocusAndGivesItBackToStart) {
    keys.tabTo("boutonStart");
    keys.press(Key::Return);
    h.seconds(0.5);
    ASSERT_TRUE(DialogPostion::Instance && DialogPostion::Instance->isVisible());
    EXPECT_EQ(keys.focused(), "PostionOk");
    keys.press(Key::Tab);
    EXPECT_EQ(keys.focused(), "PostionOk") << "the board and buttons below the dialog are out of reach";
    keys.press(Key::Return);
    h.seconds(0.7);
    EXPECT_FALSE(DialogPostion::Instance->isVisible());
    EXPECT_EQ(keys.focused(), "boutonStart");
}

TEST(KeyboardCards, ACardsDetailsTakeTheFocusAndGiveItBackToTheCard) {
    test::Harness h;
    Keyboard keys{h};
    ASSERT_TRUE(h.loadScene("Cartes"));
    for (int i = 0; i < 40 && keys.focused().rfind("carte", 0) != 0; ++i) keys.press(Key::Tab);
    const std::string card = keys.focused();
    ASSERT_EQ(card.rfind("carte", 0), 0u) << "no card takes the focus";
    keys.press(Key::Return);
    h.seconds(0.5);
    ASSERT_TRUE(DialogCartesDetails::Instance && DialogCartesDetails::Instance->isVisible());
    keys.tabTo("closeDetails");
    keys.press(Key::Return);
    h.seconds(0.7);
    EXPECT_FALSE(DialogCartesDetails::Instance->isVisible());
    EXPECT_EQ(keys.focused(), card);
}

}  // namespace
