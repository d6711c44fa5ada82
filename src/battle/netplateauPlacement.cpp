// The placement of a network battle: this device's layout sent, the opponent's received and
// checked, and the wait until both are known.
#include <algorithm>

#include <spdlog/spdlog.h>

#include "battle/BattleJournal.h"
#include "battle/Footprint.h"
#include "battle/LayoutCodec.h"
#include "battle/NetSend.h"
#include "battle/SceneRefs.h"
#include "battle/kwCase.h"
#include "battle/kwUnits.h"
#include "battle/netplateau.h"
#include "network/TarvelPlayer.h"
#include "services/quillmoorAds.h"
#include "ui/dialogs/DialogIAplacing.h"
#include "ui/dialogs/DialogPostion.h"

namespace {

void showUnlessVisible(Dialog* dialog) {
    if (dialog && !dialog->isVisible()) dialog->Show();
}

// Only a "_1d" at the very end is changed: "a_1d" becomes "a_2d", the name under which the other
// device looks the unit up, while "a_1d_b" stays as it is.
std::string ownToOpponentName(std::string unit) {
    if (const auto at = unit.rfind("_1d"); at != std::string::npos && at + 3 == unit.size()) unit.replace(at, 3, "_2d");
    return unit;
}

// The opponent's cell names its own board with R and C; this device's copy of it is K and Q.
std::string toOpponentBoard(std::string cell) {
    std::replace(cell.begin(), cell.end(), 'R', 'K');
    std::replace(cell.begin(), cell.end(), 'C', 'Q');
    return cell;
}

// Counts bars plus one, so "a|b" has 2 fields and "a|" also 2, the last one empty; only an empty
// string has none.
std::size_t fieldCount(const std::string& joined) {
    return joined.empty() ? 0 : static_cast<std::size_t>(std::count(joined.begin(), joined.end(), '|')) + 1;
}

// Each field must be exactly 0 or 1: "1|0" passes, while "", "1|" and "1||0" each hold an empty
// field and fail.
bool orientationsValid(const std::string& joined) {
    std::size_t start = 0;
    while (true) {
        const std::size_t bar = joined.find('|', start);
        // On the last field bar is npos, and the oversized length makes substr stop at the end of
        // the string.
        const std::string field = joined.substr(start, bar - start);
        if (field != "0" && field != "1") return false;
        if (bar == std::string::npos) return true;
        start = bar + 1;
    }
}

// The opponent's units as the opponent's device names its own board.
LayoutBoard opponentBoard(const std::vector<engine::Ref<engine::GameObject>>& units, int side) {
    LayoutBoard board;
    board.side = side;
    for (const auto& object : units)
        if (const kwUnits* unit = object ? object->getComponent<kwUnits>() : nullptr)
            board.unitSizes.emplace(unit->name(), unit->nombreDeCasesOcupees);
    return board;
}

}  // namespace

// Confirms the placement once. checkUnitPosition returns true when the layout is not acceptable,
// so either failed test shows the dialog and leaves the player free to correct the units and try
// again.
void netplateau::demarrer() {
    if (gameState != gameStateEnum::Position || localUnitsOK) return;
    if (checkUnitPosition() || !setTilesWithRealUnitInfo()) {
        showUnlessVisible(DialogPostion::Instance.get());
        return;
    }
    sendUnitsPlacement();
    AIPlacementUnits();
    sceneRefs::setShown(boutonStart, false);
    sceneRefs::setShown(boutonSave, false);
    sceneRefs::setShown(boutonRecup, false);
    placementConfirmed();
}

void netplateau::placementConfirmed() { quillmoorAds::showBanner(); }

// Builds the layout twice: with this device's unit names for the journal, and with the opponent's
// names for sending. Cells keep their own-board names in both, and the receiver converts them. A
// unit without a recorded orientation counts as not left.
void netplateau::sendUnitsPlacement() {
    if (checkUnitPosition()) {
        showUnlessVisible(DialogPostion::Instance.get());
        return;
    }
    std::vector<LayoutEntry> own, sent;
    for (const auto& [cell, unit] : UnitsInCell) {
        const bool* left = UnitsOrientation.find(unit);
        own.push_back({unit, cell, left && *left});
        sent.push_back({ownToOpponentName(unit), cell, left && *left});
    }
    const LayoutStrings mine = LayoutCodec::encode(own);
    BattleJournal::recordLayout(playerTurnEnum::playerOne, mine.units, mine.cells, mine.orientations);
    const LayoutStrings payload = LayoutCodec::encode(sent);
    sendPlacement(payload.units, payload.cells, payload.orientations);
    // Set only past the position check; from here demarrer refuses a second confirmation and the
    // wait needs just the opponent's layout.
    localUnitsOK = true;
}

void netplateau::sendPlacement(const std::string& units, const std::string& cells, const std::string& orient) {
    if (TarvelPlayer* local = netLocalPlayer("CmdSendUnitPlacement"))
        local->CallCmdSendUnitPlacement(matchId, units, cells, orient);
}

void netplateau::AIPlacementUnits() {
    showUnlessVisible(DialogIAplacing::Instance.get());
    startCoroutine(waitForBothPlacements());
}

// Looks every half second, as either layout may come first; both flags must be set before play
// starts.
engine::Task netplateau::waitForBothPlacements() {
    while (!(localUnitsOK && remoteUnitsOK)) co_await engine::wait(0.5);
    if (gameState != gameStateEnum::Position) co_return;  // the opponent left meanwhile
    deactivateAIUnits();
    if (DialogIAplacing::Instance) DialogIAplacing::Instance->Close();
    moveCam();
    setState(gameStateEnum::Playing);
    if (!playWithCards) co_return;
    const bool mine = playerTurn == playerTurnEnum::playerOne;
    sceneRefs::setShown(mine ? btCarteJ1 : btCarteJ2, true);
    if (mine) boutonsCarteCtrl(true);
}

// The layout is read against the sender's R and C names, so only the journal's copy is converted
// up front and placeOpponentUnit converts each cell itself. remoteUnitsOK comes last because it
// releases the wait and makes admitsPlacement refuse another layout.
void netplateau::OpponentPlacementUnits(const std::string& sentMatchId, const std::string& units,
                                        const std::string& cells, const std::string& orient) {
    if (sentMatchId == matchId) return;
    const LayoutBoard board = opponentBoard(AiGameUnitsList, nbrCases);
    const LayoutReading reading = LayoutCodec::read({units, cells, orient}, board);
    if (const std::string summary = reading.summary(); !summary.empty()) spdlog::warn("Opponent layout: {}", summary);
    BattleJournal::recordLayout(playerTurnEnum::playerTwo, units, toOpponentBoard(cells), orient);
    for (const LayoutPlacement& placement : reading.placed)
        if (kwUnits* unit = findUnit(placement.entry.unit))
            placeOpponentUnit(*unit, placement.entry.cell, placement.entry.left);
    remoteUnitsOK = true;
}

void netplateau::placeOpponentUnit(kwUnits& unit, const std::string& ownCellName, bool left) {
    const LayoutBoard board = opponentBoard(AiGameUnitsList, nbrCases);
    int row = 0, col = 0;
    // Row and column are parsed from the sender's name before it is converted; a cell that cannot
    // be read or does not exist here returns before the unit is touched.
    if (!LayoutCodec::parseCell(ownCellName, board, row, col)) return;
    const std::string cellName = toOpponentBoard(ownCellName);
    if (!findCell(cellName)) return;
    unit.dropped = true;
    unit.isRotating = false;
    unit.setCells(cellName, Footprint::of(unit.nombreDeCasesOcupees, left, "K", row, "Q", col, nbrCases));
    unit.positioned = true;
    unit.isStartPosition = false;
    unit.standOn(cellName);
    unit.isLeftOriented = left;
    unit.applyShadowDepth();
    unit.posIsOK();
}

// Accepts no further layout once one is in place. The three strings must hold equally many fields:
// 8 units, 8 cells and 7 orientations are refused before the reader runs.
bool netplateau::admitsPlacement(const std::string& units, const std::string& cells, const std::string& orient) const {
    if (remoteUnitsOK) return false;
    const std::size_t count = fieldCount(units);
    if (count != fieldCount(cells) || count != fieldCount(orient) || !orientationsValid(orient)) return false;
    const LayoutBoard board = opponentBoard(AiGameUnitsList, nbrCases);
    const LayoutReading reading = LayoutCodec::read({units, cells, orient}, board);
    // Every unit of the opponent once, each on the board, none over another.
    return !reading.refused && reading.skipped() == 0 && reading.placed.size() == board.unitSizes.size() &&
           count == board.unitSizes.size();
}
