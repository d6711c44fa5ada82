// Placement editing: the completeness test, the occupancy of the first board, and the saved
// layout in the preferences store.
#include <algorithm>

#include <spdlog/spdlog.h>

#include "battle/GamePlateauManager.h"
#include "battle/LayoutCodec.h"
#include "battle/SceneRefs.h"
#include "battle/kwCase.h"
#include "battle/kwUnits.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/PreferencesStore.h"
#include "ui/dialogs/DialogPostion.h"
#include "ui/dialogs/DialogRecup.h"

namespace {

constexpr engine::Color kSaveRed{255, 0, 0, 255};
constexpr engine::Color kSaveBlue{83, 169, 255, 255};
constexpr engine::Color kSaveGreen{14, 208, 15, 255};
// Both setTilesWithRealUnitInfo and checkIfTileOccupied paint with this tint, so an occupied cell
// looks the same whichever of them ran last.
const engine::Color kOccupiedTint = engine::Color::fromFloat(0.5f, 0.5f, 1.0f, 1.0f);

void showUnlessVisible(Dialog* dialog) {
    if (dialog && !dialog->isVisible()) dialog->Show();
}

}  // namespace

// Rebuilds both maps from the units as they stand now, so a unit that has moved leaves no old
// entry behind. The result is true when at least one unit was not placed and had to be sent home,
// so true means the layout is incomplete.
bool GamePlateauManager::checkUnitPosition() {
    UnitsInCell.clear();
    UnitsOrientation.clear();
    bool sentHome = false;
    for (const auto& object : gameUnitsList) {
        kwUnits* unit = object ? object->getComponent<kwUnits>() : nullptr;
        if (!unit) continue;
        if (unit->positioned) {
            UpdateUnitsInCell(unit->unitCasePostionStable, unit->name(), unit->isLeftOriented);
            continue;
        }
        unit->sendHome();
        // The loop goes on after the first unplaced unit, so a single pass sends all of them home.
        sentHome = true;
    }
    return sentHome;
}

void GamePlateauManager::savePositions() {
    if (gameState != gameStateEnum::Position) return;  // the layout is fixed once the battle starts
    sceneRefs::tint(boutonSave, kSaveRed);
    // An incomplete layout ends here, before the strings or the preferences are touched, so the
    // previous save stays restorable.
    if (checkUnitPosition()) {
        showUnlessVisible(DialogPostion::Instance.get());
        sceneRefs::tint(boutonSave, kSaveBlue);
        return;
    }
    std::vector<LayoutEntry> entries;
    for (const auto& [cell, unit] : UnitsInCell) {
        // Orientation is looked up by unit name, not by cell; a unit with no entry is saved as not
        // left-oriented.
        const bool* left = UnitsOrientation.find(unit);
        entries.push_back({unit, cell, left && *left});
    }
    // The fields keep what was saved, so that a restore in this battle finds it.
    LayoutStrings saved = LayoutCodec::encode(entries);
    dicoUnits = std::move(saved.units);
    dicoCells = std::move(saved.cells);
    dicoOrientation = std::move(saved.orientations);
    engine::PreferencesStore& prefs = engine::Engine::current().prefs();
    prefs.setString("dicoUnits", dicoUnits);
    prefs.setString("dicoCells", dicoCells);
    prefs.setString("dicoOrientation", dicoOrientation);
    sceneRefs::tint(boutonSave, kSaveBlue);
    if (!prefs.save()) {
        // Kept in memory only: it would be lost with the run, so nothing says it was saved.
        spdlog::error("The layout could not be written to {}", prefs.path());
        return;
    }
    // A second save can come while the first one's feedback is still running. Without the stops,
    // two blinks would tint the same button, and the older confirmation, hiding at 1.8 s, would
    // cut short a newer one started at 1.0 s after only 0.8 s.
    stopCoroutine(blink_);
    blink_ = startCoroutine(blinkSaveButton());
    stopCoroutine(confirm_);
    confirm_ = startCoroutine(confirmSaved());
}

engine::Task GamePlateauManager::confirmSaved() {
    static constexpr double kShownSeconds = 1.8;
    sceneRefs::setShown(layoutSaved, true);
    co_await engine::wait(kShownSeconds);
    sceneRefs::setShown(layoutSaved, false);
}

engine::Task GamePlateauManager::blinkSaveButton() {
    const engine::Ref<engine::GameObject> button = boutonSave;
    const engine::Image* image = button ? button->getComponent<engine::Image>() : nullptr;
    // savePositions tints the button blue before starting this task, so the colour read here is
    // the resting one and not a green left by an interrupted blink.
    const engine::Color first = image ? image->color : kSaveBlue;
    // Twelve steps of 0.25 s last 3 s. Even steps are green and odd ones restore the first colour,
    // so the last step, 11, leaves the button as it was found.
    for (int i = 0; i < 12; ++i) {
        co_await engine::wait(0.25);
        sceneRefs::tint(button, i % 2 == 0 ? kSaveGreen : first);
    }
}

// Works in two stages: the placed units are taken off the board at once, then restoreLayout puts
// them back from the three saved strings.
void GamePlateauManager::recupPos() {
    if (dicoUnits.empty() || gameState != gameStateEnum::Position) return;
    // A damaged save must not cost the layout on the board.
    if (LayoutCodec::tooLong({dicoUnits, dicoCells, dicoOrientation})) {
        spdlog::warn("{}", LayoutReading{{}, true}.summary());
        return;
    }
    showUnlessVisible(DialogRecup::Instance.get());
    for (const auto& object : gameUnitsList) {
        kwUnits* unit = object ? object->getComponent<kwUnits>() : nullptr;
        if (!unit || !unit->positioned) continue;
        unit->positioned = false;
        // currentCells hands out pointers to the unit's own cell names, so clearing them here
        // makes the unit give up its cells.
        for (std::string* cell : unit->currentCells()) cell->clear();
        const engine::Vec3 p = object->transform().position();
        object->transform().setPosition({-10, -10, p.z});  // out of sight
    }
    stopCoroutine(restore_);
    restore_ = startCoroutine(restoreLayout());
}

engine::Task GamePlateauManager::restoreLayout() {
    // Cells are freed before any unit is put back, so occupancy from the abandoned layout cannot
    // linger under the restored one.
    for (auto& [name, cell] : cellsListJ1)
        if (cell) cell->release();
    co_await engine::nextFrame();
    const LayoutReading reading = LayoutCodec::read({dicoUnits, dicoCells, dicoOrientation}, layoutBoard());
    if (const std::string summary = reading.summary(); !summary.empty())
        spdlog::log(reading.refused ? spdlog::level::warn : spdlog::level::info, "{}", summary);
    std::vector<engine::Ref<kwUnits>> restored;
    for (const LayoutPlacement& placement : reading.placed) {
        kwUnits* unit = findUnit(placement.entry.unit);
        if (!unit) continue;
        restoreUnit(*unit, placement);
        restored.emplace_back(unit);
    }
    // Units the layout does not place wait in their parking slots.
    for (const auto& object : gameUnitsList) {
        kwUnits* unit = object ? object->getComponent<kwUnits>() : nullptr;
        if (!unit || unit->isStartPosition) continue;
        // restoreUnit clears isStartPosition, so the flag test above does not exclude restored
        // units; this search does. Without it they would be sent straight back to parking.
        if (std::find(restored.begin(), restored.end(), unit) == restored.end()) unit->sendHome();
    }
    const int total = static_cast<int>(restored.size());
    // The dialog is otherwise closed by the last settling task. With no unit restored there is no
    // such task, so it has to be closed here.
    if (total == 0 && DialogRecup::Instance) DialogRecup::Instance->Close();
    for (int k = 0; k < total; ++k)
        startCoroutine(restoredUnitSettles(restored[static_cast<std::size_t>(k)], k + 1, total));
}

// Gives the decoder what it checks a saved layout against: the side of the board and the number of
// cells each unit covers, by unit name.
LayoutBoard GamePlateauManager::layoutBoard() const {
    LayoutBoard board;
    board.side = nbrCases;
    for (const auto& object : gameUnitsList)
        if (const kwUnits* unit = object ? object->getComponent<kwUnits>() : nullptr)
            board.unitSizes.emplace(unit->name(), unit->nombreDeCasesOcupees);
    return board;
}

// Sets the flags as well as the position: with positioned true, the next checkUnitPosition counts
// the unit as placed instead of sending it home.
void GamePlateauManager::restoreUnit(kwUnits& unit, const LayoutPlacement& placement) {
    const LayoutEntry& entry = placement.entry;
    unit.dropped = true;
    unit.isRotating = false;
    unit.setCells(entry.cell, placement.footprint);
    unit.positioned = true;
    unit.isStartPosition = false;
    unit.standOn(entry.cell);
    unit.isLeftOriented = entry.left;
    unit.eraseOldDropCases(false);
    unit.posIsOK();
}

// Numbering starts at 1, so with six units the task with k = 6 closes the dialog. The unit may
// disappear during the wait, hence the test after it; closing sits outside that test so the dialog
// still goes away.
engine::Task GamePlateauManager::restoredUnitSettles(engine::Ref<kwUnits> unit, int k, int total) {
    co_await engine::wait(0.1);
    if (unit) unit->reCheckPos(*unit);
    if (k == total && DialogRecup::Instance) DialogRecup::Instance->Close();
}

// Collects the claims of all units first and only then repaints the board from them. A refused
// layout is still painted as far as its claims name real cells, so the result must be checked
// separately from what the board shows.
bool GamePlateauManager::setTilesWithRealUnitInfo() {
    engine::OrderedMap<std::string, std::string> claims;
    bool accepted = true;
    for (const auto& object : gameUnitsList) {
        kwUnits* unit = object ? object->getComponent<kwUnits>() : nullptr;
        if (!unit) continue;
        int covered = 0;
        for (const std::string& cell : unit->cells()) {
            if (cell.empty()) continue;
            ++covered;
            // add stands on the left of the && so that it still runs once accepted is false; the
            // other way round, later units would be missing from the board.
            accepted = claims.add(cell, unit->name()) && accepted;  // one unit per cell
        }
        // Empty names were skipped, so a unit of four cells with only three named is refused.
        accepted = accepted && covered == unit->nombreDeCasesOcupees;
    }
    for (auto& [name, cell] : cellsListJ1) {
        if (!cell) continue;
        cell->setColor(engine::Color::white());
        cell->release();
    }
    for (const auto& [cellName, unitName] : claims) {
        const auto* cell = cellsListJ1.find(cellName);
        // A parking slot, or no cell of the first board.
        if (!cell || !*cell) {
            accepted = false;
            continue;
        }
        (*cell)->occupy(unitName);
        (*cell)->setColor(kOccupiedTint);
    }
    return accepted;
}

// Only refreshes colours from the Occupied flags already set; it does not work out occupancy again
// from the units, as setTilesWithRealUnitInfo does.
void GamePlateauManager::checkIfTileOccupied() {
    for (auto& [name, cell] : cellsListJ1)
        if (cell) cell->setColor(cell->Occupied ? kOccupiedTint : engine::Color::white());
}
