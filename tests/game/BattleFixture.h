#pragma once
// The battle scene against the computer, built by the game's own builder from the game's own
// data (art, parking places, camera, interface, dialogs), without the tutorial, which would
// cover the board on a first battle, and with the computer opponent only when a test asks for
// it. Tests drive it through the harness: drags and taps on units and cells.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "battle/kwCase.h"
#include "battle/kwUnits.h"
#include "battle/plateau.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/PreferencesStore.h"
#include "scenes/SoloGameScene.h"
#include "support/Harness.h"

namespace battle_fixture {

struct Options {
    bool computer = false;  // with the computer opponent (it fires in its turns)
    bool cards = false;     // a battle played with cards
};

// Loads the battle scene at a computer level and lets its start hooks run.
inline bool open(test::Harness& h, int level, Options options = {}) {
    h.chooseMode({.computerLevel = level, .cards = options.cards});
    h.registerScene("BattleFixture", [options](engine::Scene&) {
        buildSoloGameScene(SoloGameDefinition::load(), {.computerOpponent = options.computer, .tutorial = false});
    });
    if (!h.loadScene("BattleFixture")) return false;
    h.seconds(0.1);
    return true;
}

class BattleTest : public ::testing::Test {
protected:
    test::Harness h;

    void open(int level = 2, Options options = {}) { ASSERT_TRUE(battle_fixture::open(h, level, options)); }

    plateau& manager() { return *plateau::Instance; }
    kwUnits& unit(const std::string& name) { return *h.component<kwUnits>(name); }
    kwCase& cell(const std::string& name) {
        kwCase* c = manager().findCell(name);
        if (!c) throw std::runtime_error("no cell " + name);
        return *c;
    }
    // A unit standing on a cell is 0.15 above the cell's centre.
    static constexpr float kStandHeight = 0.15f;
    static constexpr engine::Color kRed{255, 0, 0, 255};
    engine::Vec3 standPoint(const std::string& cellName) {
        const engine::Vec3 c = cell(cellName).transform().position();
        return {c.x, c.y + kStandHeight, c.z};
    }

    // Long press, drag to the point in a quarter second, lift the finger; then let it settle.
    void dragTo(const std::string& unitName, engine::Vec3 to) {
        h.drag(unitName, to, 0.3, 0.25);
        h.seconds(0.4);
    }
    void place(const std::string& unitName, const std::string& anchor) { dragTo(unitName, standPoint(anchor)); }
    // A press shorter than the long press.
    void shortTap(const std::string& unitName) {
        h.press(unitName);
        h.release();
        h.seconds(0.4);
    }

    void saveLayout(const std::string& units, const std::string& cells, const std::string& orientations) {
        auto& prefs = h.prefs();
        prefs.setString("dicoUnits", units);
        prefs.setString("dicoCells", cells);
        prefs.setString("dicoOrientation", orientations);
        manager().dicoUnits = units;
        manager().dicoCells = cells;
        manager().dicoOrientation = orientations;
    }
    void restore() {
        manager().recupPos();
        h.seconds(0.5);
    }

    // Cells of the first board held by the named unit, row-major.
    std::vector<std::string> cellsOf(const std::string& unitName) {
        std::vector<std::string> out;
        for (auto& [name, c] : manager().cellsListJ1)
            if (c->Occupied && c->OccupiedBy == unitName) out.push_back(name);
        return out;
    }
};

}  // namespace battle_fixture
