#include "battle/IaPlayer.h"

#include <algorithm>
#include <cstdlib>

#include <spdlog/spdlog.h>

#include "battle/kwCase.h"
#include "battle/kwUnits.h"
#include "battle/plateau.h"
#include "platform/core/Random.h"
#include "platform/core/Singleton.h"
#include "records/PersistentManagerScript.h"
#include "ui/sound/soundManager.h"

namespace {

constexpr double kAimDelay = 2.5;
// Candidate lists shorter than these are drawn from; longer ones add nothing over the
// chequerboard.
constexpr int kThreeCellThreshold = 50;
constexpr int kTwoCellThreshold = 38;
constexpr int kNoListThreshold = 2;
// From this many recorded shots on, the whole board is drawn from instead of the chequerboard.
constexpr std::size_t kWholeBoardAfter = 39;
constexpr int kChequerCells = 40;  // even indexes 0 .. 78
// Redraws of a used cell before taking the first free one: a full board must not hang the turn.
constexpr int kMaxDraws = 500;

}  // namespace

void IaPlayer::awake() { engine::registerNewest(Instance, *this); }

void IaPlayer::start() {
    const PersistentManagerScript& record = PersistentManagerScript::get();
    IaLevel = record.IA_Level;
    if (record.playWithCards) chooseDeck();
}

void IaPlayer::chooseDeck() {
    const int r = engine::Random::range(0, 2);
    if (IaLevel == kHard)
        IaDeck = r == 0 ? IaDeck2 : IaDeck1;
    else
        IaDeck = r == 0 ? IaDeck4 : IaDeck3;
}

plateau* IaPlayer::board() { return plateau::Instance.get(); }

// ---- Turn steps --------------------------------------------------------------------------

void IaPlayer::playTurn() {
    if (gear) gear->setActive(true);
    plateau* manager = board();
    if (!manager || manager->gameState != gameStateEnum::Playing) return;
    nbrCases = manager->nbrCases;
    manager->setState(gameStateEnum::Waiting);
    startCoroutine(lastShot.empty() ? firstShot() : nextShot());
}

engine::Task IaPlayer::firstShot() {
    co_await engine::wait(kAimDelay);
    const bool tryCard = engine::Random::range(0, 2) == 1;
    if (tryCard && !IaDeck.empty()) IaPlayCard();
    lastShot = returnsRandomCase();
    fireAt(lastShot);
}

engine::Task IaPlayer::nextShot() {
    co_await engine::wait(kAimDelay);
    const int a = engine::Random::range(0, 3);
    std::string cell;
    if (IaLevel == kEasy)
        cell = returnsRandomCase();
    else if (IaLevel == kHard)
        cell = IaLastHitList.empty() ? cardOrRandom(a) : HardIA();
    else
        cell = normalChoice(a);
    lastShot = cell;
    last2Shots[1] = last2Shots[0];
    last2Shots[0] = lastShot;
    fireAt(cell);
    if (soundManager* sounds = soundManager::Instance.get()) sounds->playFXSound(sounds->expfire);
}

// The normal level searches around its latest hit while a hit unit stands, and around older
// hits for a few shots after a miss.
std::string IaPlayer::normalChoice(int a) {
    if (!IaLastHitList.empty()) {
        lastSuccessHitInt = lastShotHitInt;
        if (std::find(uniteToucheeEnCours.begin(), uniteToucheeEnCours.end(), lastShotHitInt) ==
            uniteToucheeEnCours.end())
            uniteToucheeEnCours.push_back(lastShotHitInt);
        lastSuccessHitPassCount = 0;
        return searchForTile();
    }
    plateau* manager = board();
    if (manager && manager->lastShotIsDestroyed) lastSuccessHitInt = -1;
    if (!uniteToucheeEnCours.empty()) lastSuccessHitInt = uniteToucheeEnCours.back();
    if (lastSuccessHitInt == -1 || lastSuccessHitPassCount > 6) {
        std::string cell = cardOrRandom(a);
        lastSuccessHitPassCount = 0;
        lastSuccessHitInt = -1;
        return cell;
    }
    lastSuccessHitPassCount += 1;
    return searchForTile();
}

// A card only on the first shot of a turn (while the card buttons are on), when losing or on
// two draws out of three after a shot that destroyed nothing.
std::string IaPlayer::cardOrRandom(int a) {
    plateau* manager = board();
    const bool canPlay = !IaDeck.empty() && manager && manager->peutJouerCarte;
    if (canPlay && (checkForAIUnitsLeft() > 3 || (a >= 1 && !manager->lastShotIsDestroyed))) return getCaseForCard();
    return returnsRandomCase();
}

void IaPlayer::fireAt(const std::string& cellName) {
    plateau* manager = board();
    if (!manager) return;
    const engine::Ref<kwCase>* entry = manager->cellsListJ1.find(cellName);
    kwCase* cell = entry ? entry->get() : nullptr;
    if (!cell) {
        // Hand the turn back so that the next step chooses again.
        spdlog::error("The computer chose a cell that is not on the board: '{}'", cellName);
        manager->setState(gameStateEnum::Playing);
        return;
    }
    manager->AttackCase(cell->gameObject());
}

// ---- Bookkeeping -------------------------------------------------------------------------

void IaPlayer::resetDestroyedUnits(kwUnits& data) {
    uniteToucheeEnCours.clear();
    IaLastHitList.erase(&data);
    if (plateau* manager = board()) {
        int index = 0;
        for (const auto& [name, cellRef] : manager->cellsListJ1) {
            const kwCase* cell = cellRef.get();
            if (cell && cell->Occupied && cell->Attacked) {
                const kwUnits* unit = manager->findUnit(cell->OccupiedBy);
                if (unit && !unit->IsDestroyed) uniteToucheeEnCours.push_back(index);
            }
            ++index;
        }
    }
    const std::string& kind = data.gameObject().name();
    if (kind == "CANNON_1d") cannonUnit = true;
    if (kind == "TANK_1d") tankUnit = true;
    if (kind == "VBL_1d") vblUnit = true;
    if (kind == "VTB_1d") vtbUnit = true;
    if (kind == "RL_1d") rlUnit = true;
    if (kind == "TRUCK_1d") truckUnit = true;
}

int IaPlayer::checkForAIUnitsLeft() const {
    const plateau* manager = board();
    if (!manager) return 0;
    int destroyed = 0;
    for (const auto& unitObject : manager->AiGameUnitsList) {
        const kwUnits* unit = unitObject ? unitObject->getComponent<kwUnits>() : nullptr;
        if (unit && unit->IsDestroyed) ++destroyed;
    }
    return destroyed;
}

std::string IaPlayer::cellName(int index) const {
    const plateau* manager = board();
    if (!manager || index < 0 || index >= static_cast<int>(manager->plateauTiles.size())) return "";
    return manager->plateauTiles[static_cast<std::size_t>(index)];
}

std::string IaPlayer::record(int index) {
    usedTiles.push_back(index);
    return cellName(index);
}

int IaPlayer::indexOf(const std::string& name) const {
    const plateau* manager = board();
    if (!manager) return -1;
    const auto it = manager->plateauTilesKeys.find(name);
    return it == manager->plateauTilesKeys.end() ? -1 : it->second;
}

bool IaPlayer::isUsed(int index) const {
    return std::find(usedTiles.begin(), usedTiles.end(), index) != usedTiles.end();
}

bool IaPlayer::qualifies(int index, bool withinBounds) const {
    return withinBounds && index >= 0 && index < boardCells() && !isUsed(index);
}

// ---- Random choice -----------------------------------------------------------------------

std::string IaPlayer::returnsRandomCase() {
    std::vector<int> candidates;
    int threshold = kNoListThreshold;
    if (!cannonUnit || !tankUnit || !rlUnit) {
        appendFreeLines(candidates, 3);
        threshold = kThreeCellThreshold;
    } else if (!vtbUnit || !truckUnit) {
        appendFreeLines(candidates, 2);
        threshold = kTwoCellThreshold;
    }
    int index = 0;
    if (!candidates.empty() && static_cast<int>(candidates.size()) < threshold) {
        const int count = static_cast<int>(candidates.size());
        index = drawUnused([&] { return candidates[static_cast<std::size_t>(engine::Random::range(0, count))]; });
    } else if (usedTiles.size() < kWholeBoardAfter) {
        index = drawUnused([] { return 2 * engine::Random::range(0, kChequerCells); });
    } else {
        const int cells = boardCells();
        index = drawUnused([cells] { return engine::Random::range(0, cells); });
    }
    return record(index);
}

int IaPlayer::drawUnused(const std::function<int()>& draw) const {
    for (int attempt = 0; attempt < kMaxDraws; ++attempt) {
        const int index = draw();
        if (!isUsed(index)) return index;
    }
    return fallbackIndex();
}

// The first cell never chosen; with every cell chosen (some shots were lost to a defence), the
// first cell not yet fired at, where a unit may still stand.
int IaPlayer::fallbackIndex() const {
    for (int index = 0; index < boardCells(); ++index)
        if (!isUsed(index)) return index;
    if (const plateau* manager = board()) {
        int index = 0;
        for (const auto& [name, cellRef] : manager->cellsListJ1) {
            if (cellRef && !cellRef->Attacked) return index;
            ++index;
        }
    }
    return 0;
}

// Cells lying in `length` free cells in a row or in a column, each once: rows as c-2, c-1, c,
// columns as i+18, i+9, i (for pairs c-1, c and i+9, i).
void IaPlayer::appendFreeLines(std::vector<int>& out, int length) const {
    const int n = nbrCases;
    auto appendRun = [&](int first, int stride, bool ascending) {
        for (int k = 0; k < length; ++k)
            if (isUsed(first + k * stride)) return;
        for (int k = 0; k < length; ++k) {
            const int cell = first + (ascending ? k : length - 1 - k) * stride;
            if (std::find(out.begin(), out.end(), cell) == out.end()) out.push_back(cell);
        }
    };
    for (int row = 0; row < n; ++row)
        for (int col = length - 1; col < n; ++col) appendRun(row * n + col - (length - 1), 1, true);
    for (int i = 0; i + (length - 1) * n < n * n; ++i) appendRun(i, n, false);
}

// ---- Search around hits ------------------------------------------------------------------

void IaPlayer::setNeighbours(int h) {
    const int n = nbrCases;
    caseApres = h + 1;
    caseAvant = h - 1;
    caseEnBas = h + n;
    caseEnHau = h - n;
    cas2Apres = h + 2;
    cas2Avant = h - 2;
    case2nBas = h + 2 * n;
    case2nHau = h - 2 * n;
}

std::string IaPlayer::searchForTile() {
    // Without a hit to search around (the hard level keeps none) the neighbours mean nothing.
    if (lastSuccessHitInt < 0) return returnsRandomCase();
    setNeighbours(lastSuccessHitInt);
    const std::size_t hits = uniteToucheeEnCours.size();
    int index = -1;
    if (hits <= 1) {
        index = oneTile();
    } else if (hits == 2) {
        index = testHorizontal() ? memeLigne() : memeColonne();
        if (index == -1) index = oneTile();
    } else if (!finishingUnit_ && (testTroisSurMemeLigne() || lastUnitWasCannon || testTroisSurMemeColonne())) {
        index = indexOf(HardIA());
        lastUnitWasCannon = true;
    } else if (testHorizontal()) {
        index = memeLigne();
    } else {
        index = memeColonne();
        if (index == -1) index = oneTile();
    }
    if (index == -1) return returnsRandomCase();
    return record(index);
}

int IaPlayer::firstFound(std::initializer_list<int> indexes) {
    for (int index : indexes)
        if (index != -1) return index;
    return -1;
}

int IaPlayer::freeRight() const { return qualifies(caseApres, caseApres % nbrCases != 0) ? caseApres : -1; }
int IaPlayer::freeLeft() const {
    return qualifies(caseAvant, caseAvant >= 0 && lastSuccessHitInt % nbrCases != 0) ? caseAvant : -1;
}
int IaPlayer::freeBelow() const { return qualifies(caseEnBas, caseEnBas < boardCells()) ? caseEnBas : -1; }
int IaPlayer::freeAbove() const { return qualifies(caseEnHau, caseEnHau >= 0) ? caseEnHau : -1; }

int IaPlayer::oneTile() const { return firstFound({freeRight(), freeLeft(), freeBelow(), freeAbove()}); }

// Along the row of the hits; two cells away on the side the hits came from. The bounds let a
// shot two cells away wrap to the neighbouring row, never off the board.
int IaPlayer::memeLigne() const {
    const int h = lastSuccessHitInt;
    const auto& hits = uniteToucheeEnCours;
    int twoAway = -1;
    if (hits.size() >= 2 && hits[0] < hits[1] && qualifies(cas2Avant, cas2Avant >= 0 && h % nbrCases != 0))
        twoAway = cas2Avant;
    if (hits.size() >= 2 && hits[1] < hits[0] && qualifies(cas2Apres, cas2Apres % nbrCases != 0)) twoAway = cas2Apres;
    return firstFound({freeRight(), freeLeft(), twoAway});
}

int IaPlayer::memeColonne() const {
    const int twoAbove = qualifies(case2nHau, case2nHau >= 0) ? case2nHau : -1;
    const int twoBelow = qualifies(case2nBas, case2nBas < boardCells()) ? case2nBas : -1;
    return firstFound({freeBelow(), freeAbove(), twoAbove, twoBelow});
}

bool IaPlayer::testHorizontal() const {
    const auto& hits = uniteToucheeEnCours;
    if (hits.size() < 2) return false;
    return std::abs(hits[hits.size() - 1] - hits[hits.size() - 2]) == 1;
}

bool IaPlayer::testTroisSurMemeLigne() const {
    const auto& hits = uniteToucheeEnCours;
    if (hits.size() < 3) return false;
    const int x = hits[hits.size() - 3], y = hits[hits.size() - 2], z = hits[hits.size() - 1];
    return x + y + z == 3 * std::min({x, y, z}) + 3;
}

bool IaPlayer::testTroisSurMemeColonne() const {
    const auto& hits = uniteToucheeEnCours;
    if (hits.size() < 3) return false;
    const int x = hits[hits.size() - 3], y = hits[hits.size() - 2], z = hits[hits.size() - 1];
    return std::min({x, y, z}) + nbrCases == (x + y + z) / 3;
}

// ---- Finishing a known unit --------------------------------------------------------------

std::string IaPlayer::HardIA() {
    kwUnits* unit = unitHit.get();
    for (const auto& [key, hitUnit] : IaLastHitList)
        if (hitUnit) unit = hitUnit.get();
    if (unit) {
        for (const std::string& name : cellsToFinish(*unit))
            if (isFreeCell(name)) return record(indexOf(name));
    }
    usedTiles.push_back(-1);
    if (uniteToucheeEnCours.empty()) return returnsRandomCase();
    finishingUnit_ = true;
    std::string cell = searchForTile();
    finishingUnit_ = false;
    return cell;
}

// The unit's cells in the order they are tried; the first free one is fired at.
std::vector<std::string> IaPlayer::cellsToFinish(const kwUnits& unit) const {
    const auto cells = unit.cells();
    std::vector<std::string> order(cells.begin(), cells.end());
    if (unit.gameObject().name() == "CANNON_1d") order.insert(order.begin(), cannonPreference(unit));
    return order;
}

// The cannon's T is followed from the last two shots: each later rule that applies wins.
std::string IaPlayer::cannonPreference(const kwUnits& cannon) const {
    const std::string& anchor = cannon.unitCasePostion;
    const std::string& before = cannon.unitCasePosAvant;
    const std::string& after = cannon.unitCasePosApres;
    const std::string& beforeLeft = cannon.unitCasePosAvantGa;
    const std::string& beforeRight = cannon.unitCasePosAvantDr;
    const std::string& last = lastShot;
    const std::string& previous = last2Shots[1];
    auto at = [](const std::string& shot, const std::string& cell) { return !cell.empty() && shot == cell; };
    auto pair = [&](const std::string& a, const std::string& b) {
        return (at(last, a) && at(previous, b)) || (at(last, b) && at(previous, a));
    };
    std::string preferred;
    if (at(last, beforeRight) || at(last, beforeLeft)) preferred = before;
    if (at(last, before) || at(last, after)) preferred = anchor;
    if (pair(anchor, before)) preferred = after;
    if (pair(anchor, after)) preferred = before;
    if (pair(beforeLeft, before)) preferred = beforeRight;
    if (pair(beforeRight, before)) preferred = beforeLeft;
    return preferred;
}

bool IaPlayer::isFreeCell(const std::string& name) const {
    const int index = indexOf(name);
    return index != -1 && !isUsed(index);
}

// ---- Cards -------------------------------------------------------------------------------

int IaPlayer::IaPlayCard() {
    if (IaDeck.empty()) return -1;
    const int position = engine::Random::range(0, static_cast<int>(IaDeck.size()));
    const int card = IaDeck[static_cast<std::size_t>(position)];
    if (plateau* manager = board()) manager->playCardJ2(card);
    IaDeck.erase(IaDeck.begin() + position);
    return card;
}

// The row strikes aim at a row where they still find cells not fired at; with no such row
// (or any other card) the aim is a random cell, so the shot is still delivered.
std::string IaPlayer::getCaseForCard() {
    const int card = IaPlayCard();
    if (card == 5 || card == 7) {
        std::vector<std::string> rows;
        for (int row = 1; row <= nbrCases; ++row) {
            std::string representative = strikeRow(card, row);
            if (!representative.empty()) rows.push_back(std::move(representative));
        }
        const int count = static_cast<int>(rows.size());
        if (count > 0) return rows[static_cast<std::size_t>(engine::Random::range(0, count))];
    }
    return returnsRandomCase();
}

bool IaPlayer::cellOpen(int row, int col) const {
    const plateau* manager = board();
    if (!manager) return false;
    const engine::Ref<kwCase>* entry = manager->cellsListJ1.find("R" + std::to_string(row) + "C" + std::to_string(col));
    return entry && *entry && !(*entry)->Attacked;
}

// The cell that stands for a row a strike would still find open cells in; "" when none.
std::string IaPlayer::strikeRow(int card, int row) const {
    auto name = [row](int col) { return "R" + std::to_string(row) + "C" + std::to_string(col); };
    if (card == 5) {
        const bool c3 = cellOpen(row, 3), c5 = cellOpen(row, 5), c7 = cellOpen(row, 7);
        if (c3 + c5 + c7 < 2) return "";
        return name(c3 && (c5 || c7) ? 3 : 5);
    }
    // Card 7 still finds a row worth striking while any three of its five columns are open (all
    // ten triples); the representative is the row's first open column, 1, 3 or 5.
    int open = 0, first = 0;
    for (int col : {9, 7, 5, 3, 1})
        if (cellOpen(row, col)) {
            open += 1;
            first = col;
        }
    if (open >= 3) return name(first);
    return "";
}
