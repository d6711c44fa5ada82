/*
 * Draws a table of buttons and runs the action of the one pressed on the player store. The
 * currency actions use the store's own operations, so its limits and saves apply to them as in
 * play; the cloud actions mostly go straight to the cloud component. The table is fixed, and
 * onGui() only scales it and dispatches the presses.
 */
#include "progression/StoreTestPanel.h"

#include <spdlog/spdlog.h>

#include <functional>

#include "platform/core/Runtime.h"
#include "progression/scoreManager.h"
#include "services/GameServicesScript.h"

namespace {

struct TestButton {
    const char* label;
    float x, y;
    std::function<void(scoreManager&)> action;
};

// Takes a member function so that one null check serves the cloud buttons; without a cloud
// component the press does nothing.
void onCloud(void (GameServicesScript::*operation)()) {
    if (GameServicesScript* services = GameServicesScript::Instance.get()) (services->*operation)();
}

// The record the next cloud save would write, for the developer to read in the log.
void showSaveData() {
    if (const GameServicesScript* services = GameServicesScript::Instance.get())
        spdlog::info("Save data: {}", services->DonneesActuelles());
}

// Positions are in layout units. Rows 40 apart match the button height, so a new entry placed
// closer than that would overlap its neighbour.
const TestButton kButtons[] = {
    {"coins +5000", 530, 140, [](scoreManager& s) { s.animAdd(5000, "coin"); }},
    {"coins +500", 530, 180, [](scoreManager& s) { s.animAdd(500, "coin"); }},
    {"coins +50", 530, 220, [](scoreManager& s) { s.animAdd(50, "coin"); }},
    {"coins -3000", 530, 260, [](scoreManager& s) { s.animRem(3000, "coin"); }},
    {"expr +42", 690, 140, [](scoreManager& s) { s.animAdd(42, "expr"); }},
    {"expr +420", 690, 180, [](scoreManager& s) { s.animAdd(420, "expr"); }},
    {"expr -41", 690, 220, [](scoreManager& s) { s.animRem(41, "expr"); }},
    {"expr -410", 690, 260, [](scoreManager& s) { s.animRem(410, "expr"); }},
    {"mp +6", 850, 140, [](scoreManager& s) { s.animAdd(6, "mp"); }},
    {"mp -5", 850, 180, [](scoreManager& s) { s.animRem(5, "mp"); }},
    {"mp -200", 850, 220, [](scoreManager& s) { s.animRem(200, "mp"); }},
    {"keys +10", 530, 380, [](scoreManager& s) { s.AddKeys(10); }},
    {"keys -10", 530, 420, [](scoreManager& s) { s.RemoveKeys(10); }},
    {"do load data", 710, 380, [](scoreManager&) { onCloud(&GameServicesScript::RemplacerDonneesActuelles); }},
    {"show save data", 850, 380, [](scoreManager&) { showSaveData(); }},
    {"do GPG save", 850, 420, [](scoreManager& s) { s.SaveToCloud(); }},
    {"show GPG UI", 850, 460, [](scoreManager&) { onCloud(&GameServicesScript::showUI); }},
};

}  // namespace

void StoreTestPanel::onGui(Gui& gui) {
    // Width alone sets the scale, for both axes: on a screen 2300 wide it is 2, and a 140 by 40
    // button is drawn 280 by 80.
    const float scale = engine::Runtime::current().screenSize().x / kLayoutWidth;
    gui.fontSize = 13 * scale;
    for (const TestButton& b : kButtons) {
        const engine::Rect rect{b.x * scale, b.y * scale, 140 * scale, 40 * scale};
        // The button is drawn before the store is tested, so the panel still appears without a
        // store, but its presses are ignored.
        if (gui.button(rect, b.label) && store) b.action(*store);
    }
}
