/*
 * Holds a unit's state during placement: the cells it covers now, written by the cell it passes
 * over, and the stable ones of its last accepted place. A press becomes a long press that prepares
 * a drag, or a short tap that turns a placed unit. posIsOK occupies the current cells and makes
 * them stable, eraseOldDropCases frees the stable ones, and sendHome resets both sets. The
 * highlight colour doubles as the verdict that later steps read.
 */
#include "battle/kwUnits.h"

#include <vector>

#include <spdlog/spdlog.h>

#include "battle/GamePlateauManager.h"
#include "battle/UnitPicture.h"
#include "battle/kwCase.h"
#include "battle/sharedData.h"
#include "platform/physics/Collider2D.h"
#include "ui/sound/soundManager.h"

namespace {

// Gives null for an empty name too, so callers may pass unused footprint roles without a test.
kwCase* cellNamed(const std::string& name) {
    const GamePlateauManager* gm = sharedData::manager();
    return gm && !name.empty() ? gm->findCell(name) : nullptr;
}

void repaintBoard() {
    if (GamePlateauManager* gm = sharedData::manager()) gm->checkIfTileOccupied();
}

void setLocalDepth(engine::GameObject* object, float z) {
    if (!object) return;
    engine::Vec3 p = object->transform().localPosition();
    p.z = z;
    object->transform().setLocalPosition(p);
}

// The roles in one order for both the mutable and the const accessors.
template <class Unit>
auto currentOf(Unit& u) {
    return std::array{&u.unitCasePostion, &u.unitCasePosAvant, &u.unitCasePosApres, &u.unitCasePosAvantGa,
                      &u.unitCasePosAvantDr};
}

// The order must match currentOf and homeCells: copies pair the entries by index, and entry 0 is
// the anchor, which some loops skip by starting at 1.
template <class Unit>
auto stableOf(Unit& u) {
    return std::array{&u.unitCasePostionStable, &u.unitCasePosAvantStable, &u.unitCasePosApresStable,
                      &u.unitCasePosAvantGaStable, &u.unitCasePosAvantDrStable};
}

}  // namespace

void kwUnits::awake() { bindInvokable("OnLongPress", &kwUnits::OnLongPress); }

void kwUnits::start() {
    copyCurrentToStable();
    if (const GamePlateauManager* gm = sharedData::manager()) {
        if (gm->limitBoundaries_j1) limitBoundariesJ1 = gm->limitBoundaries_j1->name();
        if (gm->limitBoundaries_j2) limitBoundariesJ2 = gm->limitBoundaries_j2->name();
    }
    changeZonUnit(0);
}

void kwUnits::update() {
    if (sousUnitHL && sousUnitHL->activeSelf() != draggable) sousUnitHL->setActive(draggable);
    if (draggable) showVerdict();
    // The mark lets the delayed picture change start once, not at every update.
    if (IsDestroyed && !markedDestroyed) {
        startCoroutine(destroyedPicture());
        markedDestroyed = true;
    }
}

engine::Task kwUnits::destroyedPicture() {
    co_await engine::wait(1.0);
    if (auto* r = renderer()) r->sprite = destroyed;
}

void kwUnits::onTriggerStay2D(engine::Collider2D& other) {
    const std::string& zone = other.gameObject().name();
    // An unnamed object would otherwise match a limit whose name is empty.
    if (zone.empty()) return;
    if (zone == limitBoundariesJ1 || zone == limitBoundariesJ2) setHighlight(kInvalid);
}

void kwUnits::showVerdict() {
    const engine::Sprite& art = highlightIsRed() ? footprintRefused : footprintFits;
    // The sprite is set only when it differs, and a missing picture leaves the current one in
    // place.
    if (sousUnit && art.valid() && !(sousUnit->sprite == art)) sousUnit->sprite = art;
}

void kwUnits::lift(bool lifted) {
    if (auto* picture = getComponent<UnitPicture>()) picture->setLifted(lifted);
}

void kwUnits::onPointerDown(engine::PointerEventData&) {
    if (!sharedData::placing()) return;
    lift(true);  // at once, so the press is felt before the long press makes it draggable
    invoke("OnLongPress", holdTime);
}

void kwUnits::onPointerUp(engine::PointerEventData& e) {
    if (!sharedData::placing()) return;
    lift(false);
    // A release before holdTime cancels the long press, which leaves preventShortClick false and
    // makes this a tap.
    cancelInvoke("OnLongPress");
    // A long press lifted where it began gets no end of drag, which would give the other units
    // back their outlines: without them they could no longer be placed.
    if (preventShortClick && !e.dragging)
        if (GamePlateauManager* gm = sharedData::manager()) gm->enableColliders();
    if (preventShortClick || isStartPosition)
        draggable = false;
    else
        getRotateButtonToggle();  // a short tap on a placed unit turns it
    preventShortClick = false;
}

void kwUnits::OnLongPress() {
    preventShortClick = true;
    soundManager::play(&soundManager::unitLift);
    onLongPress.invoke();
}

void kwUnits::activDrag() {
    // Set before the loop, which skips draggable units, so that this unit keeps its own outline.
    draggable = true;
    isRotating = false;
    // Only the dragged unit reacts to the cells while it moves.
    GamePlateauManager* gm = sharedData::manager();
    if (!gm) return;
    for (const auto& object : gm->gameUnitsList) {
        if (!object) continue;
        const kwUnits* unit = object->getComponent<kwUnits>();
        if (unit && unit->draggable) continue;
        if (auto* outline = object->getComponent<engine::Collider2D>()) outline->setEnabled(false);
    }
}

void kwUnits::getRotateButtonToggle() {
    // While this is set, the cells test the unit when its outline enters them and not while it
    // stays.
    isRotating = true;
    if (isStartPosition) return;
    soundManager::play(&soundManager::unitTurn);
    // The old cells are freed without claiming new ones, as the turned footprint is not known
    // until the cells have tested it.
    if (!highlightIsRed()) eraseOldDropCases(false);
    positioned = false;
    isLeftOriented = !isLeftOriented;
    applyOrientation();
    // Re-activation makes the cells under the unit report its outline entering again.
    gameObject().setActive(false);
    gameObject().setActive(true);
    startCoroutine(afterRotate());
}

// The short wait leaves the cells time to test the turned outline and set the highlight. A red
// unit stays draggable and holds just its anchor; otherwise posIsOK claims the whole footprint.
engine::Task kwUnits::afterRotate() {
    co_await engine::wait(0.05);
    if (highlightIsRed()) {
        draggable = true;
        recolorFirstCase();
        checkOtherUnits();
    } else {
        draggable = false;
        dropped = true;
        posIsOK();
    }
}

// Does nothing for a unit still at its start position. The anchor is occupied before the other
// units are tested, so one whose footprint needs that cell is refused.
void kwUnits::posIsOK() {
    if (isStartPosition) return;
    if (!unitCasePostion.empty()) {
        if (kwCase* anchor = cellNamed(unitCasePostion)) anchor->occupy(name());
        checkOtherUnits();
        applyOrientation();
    }
    auto cells = currentCells();
    for (std::size_t i = 1; i < cells.size(); ++i)
        if (kwCase* cell = cellNamed(*cells[i])) cell->occupy(name());
    // From here the stable names are the cells to free at the next move or turn.
    copyCurrentToStable();
    repaintBoard();
    startCoroutine(settle());
}

// Until this delay ends the unit still counts as turning if it was turned, which keeps the cells
// from testing it as it stays on them.
engine::Task kwUnits::settle() {
    co_await engine::wait(0.2);
    positioned = true;
    isRotating = false;
}

void kwUnits::posIsNotOK() {
    positioned = false;
    checkOtherUnits();
}

// Cells are gathered first and occupied only if all of them are free, so a refused unit takes
// none. A refusal leaves the unit red and draggable; success makes the current cells stable.
void kwUnits::reCheckPos(kwUnits& data) {
    // A footprint that lost a cell off the board covers too few cells to be accepted.
    bool ok = data.footprintComplete();
    std::vector<kwCase*> collected;
    auto cells = data.currentCells();
    for (std::size_t i = 1; ok && i < cells.size(); ++i) {
        if (cells[i]->empty()) continue;
        kwCase* cell = cellNamed(*cells[i]);
        ok = cell && cell->freeFor(data.name());
        if (ok) collected.push_back(cell);
    }
    if (!ok) {
        data.draggable = true;
        data.setHighlight(kInvalid);
        return;
    }
    for (kwCase* cell : collected) cell->occupy(data.name());
    data.draggable = false;
    data.dropped = true;
    data.setHighlight(kValid);
    data.copyCurrentToStable();
    repaintBoard();
}

// Must run before the stable names are overwritten. A cell that another unit has since taken is
// left alone.
void kwUnits::eraseOldDropCases(bool callPosOk) {
    for (std::string* cellName : stableCells()) {
        kwCase* cell = cellNamed(*cellName);
        if (cell && cell->OccupiedBy == name()) cell->release();
    }
    repaintBoard();
    if (callPosOk) posIsOK();
}

void kwUnits::checkOtherUnits() {
    // Freeing or taking cells may let another unit fit again.
    static const char* const kOrder[] = {"VBL_1d", "VTB_1d", "TANK_1d", "CANNON_1d", "TRUCK_1d", "RL_1d"};
    const GamePlateauManager* gm = sharedData::manager();
    if (!gm) return;
    // The order decides contested cells: a unit that fits occupies them at once, and those later
    // in the list then find them taken.
    for (const char* unitName : kOrder) {
        kwUnits* other = gm->findUnit(unitName);
        if (other && other != this && !other->isStartPosition && !other->positioned) reCheckPos(*other);
    }
}

// Takes back the anchor that the turn released, so that the refused unit still holds the cell it
// stands on.
void kwUnits::recolorFirstCase() {
    if (kwCase* anchor = cellNamed(unitCasePostionStable)) anchor->occupy(name());
}

void kwUnits::changeZonUnit(float ecartZ) {
    // Units lower on the screen are drawn in front; a dragged one above everything.
    engine::Vec3 p = transform().localPosition();
    // At a height of 5 the depth is 0 and at -5 it is -1. With an offset of 2 these become -2 and
    // -3, in front of every resting unit within that range.
    p.z = (p.y - 5.0f) / 10.0f - ecartZ;
    transform().setLocalPosition(p);
}

// Half a turn about the vertical axis reverses local depth, so the children's sign is flipped with
// it: -0.4 turned round lies 0.4 behind the unit, just as 0.4 does unturned.
void kwUnits::applyOrientation() {
    transform().setLocalEulerAngles(isLeftOriented ? engine::Vec3{0, 180, 0} : engine::Vec3{0, 0, 0});
    setLocalDepth(sousUnitHL.get(), isLeftOriented ? -0.4f : 0.4f);
    applyShadowDepth();
}

// A smaller depth than the footprint's 0.4 keeps the shadow in front of it.
void kwUnits::applyShadowDepth() { setLocalDepth(shadowHL.get(), isLeftOriented ? -0.1f : 0.1f); }

void kwUnits::setHighlight(engine::Color c) {
    if (sousUnit) sousUnit->color = c;
}

std::array<std::string*, 5> kwUnits::currentCells() { return currentOf(*this); }
std::array<const std::string*, 5> kwUnits::currentCells() const { return currentOf(*this); }
std::array<std::string*, 5> kwUnits::stableCells() { return stableOf(*this); }
std::array<const std::string*, 5> kwUnits::stableCells() const { return stableOf(*this); }

std::array<std::string*, 5> kwUnits::homeCells() {
    return {&PostionCentre, &PostionAvant, &PostionApres, &PostionAvantGa, &PostionAvantDr};
}

void kwUnits::copyCurrentToStable() {
    auto from = currentCells();
    auto to = stableCells();
    for (std::size_t i = 0; i < from.size(); ++i) *to[i] = *from[i];
    IsLeftOrientedStable = isLeftOriented;
}

// Only names and the flag come back; the caller still has to move the unit, call applyOrientation
// and claim the cells.
void kwUnits::restoreStable() {
    auto from = stableCells();
    auto to = currentCells();
    for (std::size_t i = 0; i < from.size(); ++i) *to[i] = *from[i];
    isLeftOriented = IsLeftOrientedStable;
}

std::array<std::string, 5> kwUnits::cells() const {
    const auto current = currentCells();
    return {*current[0], *current[1], *current[2], *current[3], *current[4]};
}

// Touches the current cells only, so a unit passing over the board keeps its last accepted place
// to return to.
void kwUnits::setCells(const std::string& anchor, const Footprint& fp) {
    unitCasePostion = anchor;
    unitCasePosAvant = fp.avant;
    unitCasePosApres = fp.apres;
    unitCasePosAvantGa = fp.avantGa;
    unitCasePosAvantDr = fp.avantDr;
}

// A three-cell unit with one role left empty names two cells and fails.
bool kwUnits::footprintComplete() const {
    int named = 0;
    for (const std::string* cell : currentCells()) named += cell->empty() ? 0 : 1;
    return !unitCasePostion.empty() && named == nombreDeCasesOcupees;
}

// Returns false without moving the unit when the cell does not exist. The depth is worked out
// again after the move, since it depends on the height.
bool kwUnits::standOn(const std::string& cellName, float dy) {
    const kwCase* cell = cellNamed(cellName);
    if (!cell) return false;
    const engine::Vec3 at = cell->transform().position();
    engine::Vec3 p = transform().position();
    transform().setPosition({at.x, at.y + dy, p.z});
    changeZonUnit(0);
    return true;
}

void kwUnits::sendHome() {
    stopAllCoroutines();  // a pending settle must not mark it placed again
    if (GamePlateauManager* gm = sharedData::manager()) gm->releaseCellsOf(name());
    auto home = homeCells();
    auto current = currentCells();
    auto stable = stableCells();
    // The stable names are reset as well, so a later restoreStable cannot bring back a place on
    // the board.
    for (std::size_t i = 0; i < home.size(); ++i) *current[i] = *stable[i] = *home[i];
    // Keeps posIsOK and checkOtherUnits from treating the unit as placed. The orientation is left
    // as it is, for the caller to apply.
    isStartPosition = true;
    positioned = false;
    draggable = false;
    isRotating = false;
    if (!standOn(PostionCentre) && !PostionCentre.empty())
        spdlog::warn("Unit {} has no home cell named '{}'", name(), PostionCentre);
}
