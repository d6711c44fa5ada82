// The battle under a player's finger and mouse: what a press picks up and how it answers, the
// dragged unit on top, the two footprint verdicts, the way back of a refused drop, the save's
// confirmation, and the mark over the enemy cell under the mouse.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/CellHover.h"
#include "battle/UnitPicture.h"
#include "game/BattleFixture.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Text.h"

namespace {

using battle_fixture::BattleTest;

struct UnitOnBoard {
    std::string name;
    std::string anchor;
    std::vector<std::string> cells;  // every cell it covers in the right orientation
};

// Spread out so that no unit's picture reaches another's cells.
const std::vector<UnitOnBoard> kUnits = {
    {"VBL_1d", "R8C9", {"R8C9"}},
    {"VTB_1d", "R5C1", {"R5C1", "R5C2"}},
    {"TRUCK_1d", "R9C3", {"R9C3", "R9C4"}},
    {"TANK_1d", "R2C2", {"R2C1", "R2C2", "R2C3"}},
    {"RL_1d", "R2C6", {"R2C5", "R2C6", "R2C7"}},
    {"CANNON_1d", "R6C7", {"R6C6", "R6C7", "R6C8", "R7C6", "R5C6"}},
};

class Touch : public BattleTest {
protected:
    void SetUp() override { open(); }

    engine::Vec2 cellAt(const std::string& name) { return cell(name).transform().position().xy(); }
    engine::Rect drawn(const std::string& unitName) {
        return h.get(unitName).getComponent<engine::SpriteRenderer>()->worldBounds();
    }
    engine::Rect drawnShadow(const std::string& unitName) {
        return unit(unitName).shadowHL->getComponent<engine::SpriteRenderer>()->worldBounds();
    }

    // Points over each cell the unit covers when anchored at `anchor`, and over its body above
    // the anchor, as a finger would press them.
    std::vector<engine::Vec2> pressPoints(const UnitOnBoard& u, engine::Vec2 anchor) {
        const engine::Vec2 onCell[] = {{0, 0}, {0.5f, 0}, {-0.5f, 0}, {0, 0.22f}, {0, -0.22f}};
        std::vector<engine::Vec2> points;
        for (const std::string& c : u.cells)
            for (engine::Vec2 d : onCell) points.push_back(anchor + (cellAt(c) - cellAt(u.anchor)) + d);
        points.push_back(anchor + engine::Vec2{0, 0.5f});  // the turret, above the anchor cell
        return points;
    }

    // Each point, held as a long press, makes the unit draggable; lifting the finger ends it.
    void expectPicksUp(const std::string& unitName, const std::vector<engine::Vec2>& points, const char* where) {
        for (engine::Vec2 p : points) {
            h.pressAt({p.x, p.y, 0});
            h.seconds(0.3);
            EXPECT_TRUE(unit(unitName).draggable) << unitName << " " << where << " at " << p.x << "," << p.y;
            h.release();
            h.seconds(0.1);
        }
    }
};

TEST_F(Touch, APressAnywhereOnAUnitsCellsOrBodyPicksItUpParkedAndPlaced) {
    for (const UnitOnBoard& u : kUnits) {
        const engine::Vec2 slot = cell(unit(u.name).PostionCentre).transform().position().xy();
        expectPicksUp(u.name, pressPoints(u, slot), "parked");
    }
    for (const UnitOnBoard& u : kUnits) {
        place(u.name, u.anchor);
        ASSERT_TRUE(unit(u.name).positioned) << u.name;
    }
    for (const UnitOnBoard& u : kUnits) expectPicksUp(u.name, pressPoints(u, cellAt(u.anchor)), "placed");
}

TEST_F(Touch, ALongPressLiftedWithoutADragLeavesTheOtherUnitsPlaceable) {
    h.longPress("CANNON_1d", 0.3);
    place("VBL_1d", "R8C9");
    EXPECT_TRUE(unit("VBL_1d").positioned);
    EXPECT_EQ(cellsOf("VBL_1d"), (std::vector<std::string>{"R8C9"}));
}

TEST_F(Touch, APressLiftsTheUnitAtOnceOverItsShadowAndLiftingTheFingerLowersIt) {
    const engine::Rect rest = drawn("TANK_1d"), shadow = drawnShadow("TANK_1d");
    h.press("TANK_1d");
    EXPECT_FALSE(unit("TANK_1d").draggable);  // before the long press
    EXPECT_NEAR(drawn("TANK_1d").y - rest.y, UnitPicture::kLift, 1e-4);
    EXPECT_NEAR(drawnShadow("TANK_1d").y, shadow.y, 1e-4);
    h.release();
    EXPECT_NEAR(drawn("TANK_1d").y, rest.y, 1e-4);
}

TEST_F(Touch, TheDraggedUnitDrawsAboveEveryUnitAndCell) {
    place("TANK_1d", "R5C5");
    place("CANNON_1d", "R8C5");
    h.press("RL_1d");
    h.seconds(0.3);
    const engine::Vec2 to = cellAt("R7C4");
    h.moveTo({to.x, to.y, 0});
    h.moveTo({to.x, to.y + 0.15f, 0});
    const auto* dragged = h.get("RL_1d").getComponent<engine::SpriteRenderer>();
    for (const char* other : {"TANK_1d", "CANNON_1d", "VTB_1d"}) {
        const auto* r = h.get(other).getComponent<engine::SpriteRenderer>();
        const bool above = dragged->sortingOrder > r->sortingOrder ||
                           (dragged->sortingOrder == r->sortingOrder &&
                            dragged->transform().position().z < r->transform().position().z);
        EXPECT_TRUE(above) << other;
    }
    EXPECT_GT(dragged->sortingOrder, cell("R7C4").renderer()->sortingOrder);
    h.release();
}

TEST_F(Touch, FittingAndRefusedFootprintsDifferInArtAsWellAsColour) {
    place("TANK_1d", "R5C5");
    h.press("RL_1d");
    h.seconds(0.3);
    auto hover = [&](const std::string& c) {
        const engine::Vec2 p = cellAt(c);
        h.moveTo({p.x, p.y + kStandHeight, 0});
        h.seconds(0.1);
    };
    hover("R8C5");
    const engine::SpriteRenderer& highlight = *unit("RL_1d").sousUnit;
    EXPECT_EQ(highlight.sprite.name, "footprint_rl");
    EXPECT_NE(highlight.color, kRed);
    hover("R5C6");  // across the tank
    EXPECT_EQ(highlight.sprite.name, "footprint_rl_bad");
    EXPECT_EQ(highlight.color, kRed);
    h.release();
}

TEST_F(Touch, ARefusedDropGlidesBackToItsSlotInsteadOfJumping) {
    place("TANK_1d", "R5C5");
    const engine::Rect home = drawn("RL_1d");
    h.drag("RL_1d", {cellAt("R5C6").x, cellAt("R5C6").y + kStandHeight, 0}, 0.3, 0.25);
    // Its place is decided at once: back in its slot, the board untouched.
    EXPECT_TRUE(unit("RL_1d").isStartPosition);
    EXPECT_EQ(cellsOf("TANK_1d").size(), 3u);
    auto away = [&] {
        const engine::Rect r = drawn("RL_1d");
        return engine::distance(engine::Vec2{r.x, r.y}, engine::Vec2{home.x, home.y});
    };
    const float justDropped = away();
    h.seconds(UnitPicture::kGlideSeconds / 2);
    const float halfway = away();
    EXPECT_GT(justDropped, 1.0f);
    EXPECT_LT(halfway, justDropped);
    EXPECT_GT(halfway, 0.0f);
    h.seconds(UnitPicture::kGlideSeconds);
    EXPECT_NEAR(away(), 0.0f, 1e-4);
    EXPECT_FALSE(h.get("RL_1d").getComponent<UnitPicture>()->gliding());
}

class SavedNotice : public Touch {
protected:
    void placeAll() {
        for (const UnitOnBoard& u : kUnits) place(u.name, u.anchor);
    }
    bool noticeShown() { return h.get("layoutSaved").activeInHierarchy(); }
};

TEST_F(SavedNotice, SaveShowsAShortLayoutSavedConfirmation) {
    placeAll();
    EXPECT_FALSE(noticeShown());
    h.tap("boutonSave");
    EXPECT_TRUE(noticeShown());
    EXPECT_EQ(h.component<engine::Text>("layoutSavedText")->text, "Layout saved");
    h.seconds(2.0);
    EXPECT_FALSE(noticeShown());
}

TEST_F(SavedNotice, NothingSaysSavedWhenTheLayoutIsIncompleteOrCannotBeWritten) {
    place("TANK_1d", "R5C5");
    h.tap("boutonSave");
    EXPECT_FALSE(noticeShown());
    placeAll();
    h.prefs().setWriteFaultForTesting([](std::size_t) { return true; });
    h.tap("boutonSave");
    EXPECT_FALSE(noticeShown());
    h.prefs().setWriteFaultForTesting(nullptr);
}

TEST(SavedNoticeLanguages, TheConfirmationIsInThePlayersLanguage) {
    const std::pair<const char*, const char*> cases[] = {{"fr", "Disposition enregistrée"},
                                                         {"es", "Disposición guardada"}};
    for (const auto& [language, phrase] : cases) {
        test::HarnessOptions options;
        options.language = language;
        test::Harness h(options);
        ASSERT_TRUE(battle_fixture::open(h, 2));
        EXPECT_EQ(h.component<engine::Text>("layoutSavedText")->text, phrase) << language;
    }
}

class Hover : public BattleTest {
protected:
    void SetUp() override {
        open(2);
        saveLayout("TANK_1d|RL_1d|VTB_1d|TRUCK_1d|CANNON_1d|VBL_1d", "R2C2|R2C6|R5C1|R9C3|R6C7|R8C9", "1|0|1|0|1|0");
        restore();
    }
    void startBattle() {
        manager().demarrer();
        ASSERT_TRUE(h.runUntil(
            [&] {
                const plateau& m = manager();
                return m.gameState == gameStateEnum::Playing && m.playerTurn == playerTurnEnum::playerOne &&
                       m.movingCamIncremt > 12;
            },
            20));
    }
    // The mouse moving with no button held.
    void pointAt(const std::string& c) { h.moveTo(cell(c).transform().position()); }
    const kwCase* marked() { return CellHover::Instance->marked(); }
    bool markDrawn() { return h.get("cellHover").getComponent<engine::SpriteRenderer>()->enabled(); }
};

TEST_F(Hover, TheEnemyCellUnderTheMouseIsMarkedDuringPlayerOnesTurn) {
    pointAt("R5C5");
    EXPECT_EQ(marked(), nullptr);  // placing: nothing to fire at
    startBattle();
    pointAt("K5Q5");
    ASSERT_EQ(marked(), &cell("K5Q5"));
    EXPECT_TRUE(markDrawn());
    EXPECT_EQ(h.get("cellHover").transform().position().xy(), cell("K5Q5").transform().position().xy());
    pointAt("K5Q6");
    EXPECT_EQ(marked(), &cell("K5Q6"));
    h.moveScreen({1, 1});  // off the board
    EXPECT_EQ(marked(), nullptr);
    EXPECT_FALSE(markDrawn());
}

TEST_F(Hover, AFiredAtCellOrAPressIsNotMarked) {
    startBattle();
    pointAt("K1Q1");
    ASSERT_EQ(marked(), &cell("K1Q1"));
    cell("K1Q1").Attacked = true;
    h.frame();
    EXPECT_EQ(marked(), nullptr);
    // A finger's press on a cell marks nothing, though it shares the mouse's id (the tap is
    // refused here, so that the cell stays one that could be fired at).
    manager().treatingAttack = true;
    h.tapAt(cell("K3Q3").transform().position());
    manager().treatingAttack = false;
    h.frame();
    EXPECT_FALSE(cell("K3Q3").Attacked);
    EXPECT_EQ(marked(), nullptr);
}

}  // namespace
