// Placement editing: the completeness test, the occupancy of the first board, and the saved
// layout in the preferences store.
#include <algorithm>
#include <sstream>

#include <spdlog/spdlog.h>

#include "battle/Footprint.h"
#include "battle/GamePlateauManager.h"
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
const engine::Color kOccupiedTint = engine::Color::fromFloat(0.5f, 0.5f, 1.0f, 1.0f);

std::vector<std::string> splitFields(const std::string& joined) {
    std::vector<std::string> fields;
    if (joined.empty()) return fields;
    std::stringstream in(joined);
    std::string field;
    while (std::getline(in, field, '|')) fields.push_back(field);
    if (joined.back() == '|') fields.emplace_back();
    return fields;
}

std::string joinFields(const std::vector<std::string>& fields) {
    std::string joined;
    for (const std::string& f : fields) joined += f + "|";
    if (!joined.empty()) joined.pop_back();
    return joined;
}

void showUnlessVisible(Dialog* dialog) {
    if (dialog && !dialog->isVisible()) dialog->Show();
}

}  // namespace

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
        sentHome = true;
    }
    return sentHome;
}

void GamePlateauManager::savePositions() {
    if (gameState != gameStateEnum::Position) return;  // the layout is fixed once the battle starts
    sceneRefs::tint(boutonSave, kSaveRed);
    if (checkUnitPosition()) {
        showUnlessVisible(DialogPostion::Instance.get());
        sceneRefs::tint(boutonSave, kSaveBlue);
        return;
    }
    std::vector<std::string> units, cells, orientations;
    for (const auto& [cell, unit] : UnitsInCell) {
        units.push_back(unit);
        cells.push_back(cell);
        const bool* left = UnitsOrientation.find(unit);
        orientations.push_back(left && *left ? "1" : "0");
    }
    // The fields keep what was saved, so that a restore in this battle finds it.
    dicoUnits = joinFields(units);
    dicoCells = joinFields(cells);
    dicoOrientation = joinFields(orientations);
    engine::PreferencesStore& prefs = engine::Engine::current().prefs();
    prefs.setString("dicoUnits", dicoUnits);
    prefs.setString("dicoCells", dicoCells);
    prefs.setString("dicoOrientation", dicoOrientation);
    prefs.save();
    sceneRefs::tint(boutonSave, kSaveBlue);
    stopCoroutine(blink_);
    blink_ = startCoroutine(blinkSaveButton());
}

engine::Task GamePlateauManager::blinkSaveButton() {
    const engine::Ref<engine::GameObject> button = boutonSave;
    const engine::Image* image = button ? button->getComponent<engine::Image>() : nullptr;
    const engine::Color first = image ? image->color : kSaveBlue;
    for (int i = 0; i < 12; ++i) {
        co_await engine::wait(0.25);
        sceneRefs::tint(button, i % 2 == 0 ? kSaveGreen : first);
    }
}

void GamePlateauManager::recupPos() {
    if (dicoUnits.empty() || gameState != gameStateEnum::Position) return;
    showUnlessVisible(DialogRecup::Instance.get());
    for (const auto& object : gameUnitsList) {
        kwUnits* unit = object ? object->getComponent<kwUnits>() : nullptr;
        if (!unit || !unit->positioned) continue;
        unit->positioned = false;
        for (std::string* cell : unit->currentCells()) cell->clear();
        const engine::Vec3 p = object->transform().position();
        object->transform().setPosition({-10, -10, p.z});  // out of sight
    }
    stopCoroutine(restore_);
    restore_ = startCoroutine(restoreLayout());
}

engine::Task GamePlateauManager::restoreLayout() {
    for (auto& [name, cell] : cellsListJ1)
        if (cell) cell->release();
    co_await engine::nextFrame();
    const auto units = splitFields(dicoUnits);
    const auto cells = splitFields(dicoCells);
    const auto orientations = splitFields(dicoOrientation);
    // Fields beyond the shortest list have no complete entry.
    const std::size_t entries = std::min({units.size(), cells.size(), orientations.size()});
    std::vector<engine::Ref<kwUnits>> restored;
    std::vector<std::string> claimed;
    for (std::size_t i = 0; i < entries; ++i) {
        const bool left = orientations[i] != "0";
        Footprint fp;
        kwUnits* unit = restorableUnit(units[i], cells[i], left, restored, claimed, fp);
        if (!unit) continue;
        restoreUnit(*unit, cells[i], left, fp);
        restored.emplace_back(unit);
    }
    // Units the layout does not place wait in their parking slots.
    for (const auto& object : gameUnitsList) {
        kwUnits* unit = object ? object->getComponent<kwUnits>() : nullptr;
        if (!unit || unit->isStartPosition) continue;
        if (std::find(restored.begin(), restored.end(), unit) == restored.end()) unit->sendHome();
    }
    const int total = static_cast<int>(restored.size());
    if (total == 0 && DialogRecup::Instance) DialogRecup::Instance->Close();
    for (int k = 0; k < total; ++k)
        startCoroutine(restoredUnitSettles(restored[static_cast<std::size_t>(k)], k + 1, total));
}

kwUnits* GamePlateauManager::restorableUnit(const std::string& unitName, const std::string& cellName, bool left,
                                            const std::vector<engine::Ref<kwUnits>>& restored,
                                            std::vector<std::string>& claimed, Footprint& fp) {
    kwUnits* unit = findUnit(unitName);
    const bool playerOnes = unit && std::any_of(gameUnitsList.begin(), gameUnitsList.end(),
                                                [unit](const auto& o) { return o.get() == &unit->gameObject(); });
    const auto* cellRef = cellsListJ1.find(cellName);
    const kwCase* anchor = cellRef ? cellRef->get() : nullptr;
    if (!playerOnes || !anchor) {
        spdlog::info("Saved layout entry '{}' on '{}' skipped: no such unit or cell", unitName, cellName);
        return nullptr;
    }
    fp = Footprint::of(unit->nombreDeCasesOcupees, left, "R", anchor->ROW, "C", anchor->COL, nbrCases);
    std::vector<std::string> covered{cellName};
    for (const std::string* role : {&fp.avant, &fp.apres, &fp.avantGa, &fp.avantDr})
        if (!role->empty()) covered.push_back(*role);
    const bool taken = std::any_of(covered.begin(), covered.end(), [&claimed](const std::string& c) {
        return std::find(claimed.begin(), claimed.end(), c) != claimed.end();
    });
    // A unit named twice keeps its first entry.
    const bool again = std::find(restored.begin(), restored.end(), unit) != restored.end();
    if (!fp.fits || taken || again) {
        spdlog::info("Saved layout entry '{}' on '{}' skipped: it does not fit", unitName, cellName);
        return nullptr;
    }
    claimed.insert(claimed.end(), covered.begin(), covered.end());
    return unit;
}

void GamePlateauManager::restoreUnit(kwUnits& unit, const std::string& cellName, bool left, const Footprint& fp) {
    unit.dropped = true;
    unit.isRotating = false;
    unit.unitCasePostion = cellName;
    unit.unitCasePosAvant = fp.avant;
    unit.unitCasePosApres = fp.apres;
    unit.unitCasePosAvantGa = fp.avantGa;
    unit.unitCasePosAvantDr = fp.avantDr;
    unit.positioned = true;
    unit.isStartPosition = false;
    unit.standOn(cellName);
    unit.isLeftOriented = left;
    unit.eraseOldDropCases(false);
    unit.posIsOK();
}

engine::Task GamePlateauManager::restoredUnitSettles(engine::Ref<kwUnits> unit, int k, int total) {
    co_await engine::wait(0.1);
    if (unit) unit->reCheckPos(*unit);
    if (k == total && DialogRecup::Instance) DialogRecup::Instance->Close();
}

bool GamePlateauManager::setTilesWithRealUnitInfo() {
    engine::OrderedMap<std::string, std::string> claims;
    bool accepted = true;
    for (const auto& object : gameUnitsList) {
        kwUnits* unit = object ? object->getComponent<kwUnits>() : nullptr;
        if (!unit) continue;
        int covered = 0;
        for (const std::string* cell : {&unit->unitCasePostion, &unit->unitCasePosAvant, &unit->unitCasePosApres,
                                        &unit->unitCasePosAvantDr, &unit->unitCasePosAvantGa}) {
            if (cell->empty()) continue;
            ++covered;
            accepted = claims.add(*cell, unit->name()) && accepted;  // one unit per cell
        }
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

void GamePlateauManager::checkIfTileOccupied() {
    for (auto& [name, cell] : cellsListJ1)
        if (cell) cell->setColor(cell->Occupied ? kOccupiedTint : engine::Color::white());
}
